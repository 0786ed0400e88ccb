#pragma once

class QDateTimeEdit;

// A date and time box that takes a whole date typed over it: with all its text selected,
// typing starts at its first field ("2027-03-17 21:00" sets every field, where the box would
// put the typed digits into the one field under the cursor and keep the old year), and a
// separator typed just after a field has filled itself and moved on is taken as that move, not
// as another.
void TakeTypedDateTimes(QDateTimeEdit* box);
