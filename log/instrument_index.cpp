/*
 * Holds the log's telescope, eyepiece and Barlow profiles in three vectors moved in at
 * construction, and finds one by optional id with a linear search that returns a pointer into its
 * vector, or null. NamesOf and ViewOf are built on the three lookups: the first turns an entry's
 * ids into the names a file writes, the second hands the found profiles to ViewThrough.
 */
#include "log/instrument_index.h"

namespace {

template <typename Profile>
const Profile* Find(const std::vector<Profile>& list, const std::optional<std::int64_t>& id) {
  // No id means no profile. When ids repeat, the first match wins. The pointer lives only as long
  // as this index object.
  if (!id) return nullptr;
  for (const Profile& p : list) {
    if (p.id == *id) return &p;
  }
  return nullptr;
}

}  // namespace

InstrumentIndex::InstrumentIndex(std::vector<Telescope> telescopes, std::vector<Eyepiece> eyepieces,
                                 std::vector<Barlow> barlows)
    : telescopes_(std::move(telescopes)),
      eyepieces_(std::move(eyepieces)),
      barlows_(std::move(barlows)) {}

const Telescope* InstrumentIndex::TelescopeOf(const std::optional<std::int64_t>& id) const {
  return Find(telescopes_, id);
}

const Eyepiece* InstrumentIndex::EyepieceOf(const std::optional<std::int64_t>& id) const {
  return Find(eyepieces_, id);
}

const Barlow* InstrumentIndex::BarlowOf(const std::optional<std::int64_t>& id) const {
  return Find(barlows_, id);
}

EntryInstrumentNames InstrumentIndex::NamesOf(const LogEntry& entry) const {
  EntryInstrumentNames names;
  if (const Telescope* t = TelescopeOf(entry.telescopeId)) names.telescope = t->name;
  if (const Eyepiece* e = EyepieceOf(entry.eyepieceId)) names.eyepiece = e->name;
  if (const Barlow* b = BarlowOf(entry.barlowId))
    names.eyepiece += " + " + b->name;  // also without an eyepiece, so the split finds it
  return names;
}

std::optional<EyepieceView> InstrumentIndex::ViewOf(const LogEntry& entry) const {
  const Telescope* telescope = TelescopeOf(entry.telescopeId);
  // Without a telescope there is no view; a missing eyepiece or Barlow goes to ViewThrough as
  // null.
  if (!telescope) return std::nullopt;
  return ViewThrough(*telescope, EyepieceOf(entry.eyepieceId), BarlowOf(entry.barlowId));
}
