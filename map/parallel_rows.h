#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Small enough to balance the disc's rows against the sky's, large enough that handing out
// bands costs nothing measurable.
constexpr int kParallelBandRows = 8;

// Runs work(rowBegin, rowEnd) over the rows [0, rows) on every core. Rows are handed out in
// small bands, so a band of sky costs no core its share of the disc. Returns once all are done.
template <class Work>
void ParallelRows(int rows, const Work& work, int bandRows = kParallelBandRows) {
  const int kBandRows = std::max(1, bandRows);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = std::min(cores, (rows + kBandRows - 1) / kBandRows);
  if (workers <= 1) {
    if (rows > 0) work(0, rows);
    return;
  }
  std::atomic<int> next{0};
  const auto run = [&] {
    for (int begin = next.fetch_add(kBandRows); begin < rows; begin = next.fetch_add(kBandRows))
      work(begin, std::min(rows, begin + kBandRows));
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(workers - 1));
  for (int i = 1; i < workers; ++i) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}
