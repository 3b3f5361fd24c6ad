#pragma once

// The inputs of the list tools at their largest, and the memory measures, shared by the logic's
// benchmarks (listtools_bench) and the pages' (list_tool_pages_bench) so both measure the same.

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/TextFile.h"
#include "listtools/DomainGenerator.h"

namespace tessaro::bench {

inline constexpr double kMiB = 1024.0 * 1024.0;

inline double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0;
  long pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

// The process's high-water mark: run one case per process to read it for that case.
inline double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The front and back boxes of a join of 10,000,000 names: 10,000 four-letter lines and 1,000
// three-digit lines.
inline std::u16string JoinFront() {
  std::u16string front = *DomainGenerator::GenerateCombinations(4, 0, true).text;
  front.resize(10'000 * 6);
  front.shrink_to_fit();
  return front;
}
inline std::u16string JoinBack() { return *DomainGenerator::GenerateCombinations(0, 3, true).text; }

// 1,000,000 lines as traders paste them: pinyin, short numbers and letters, hyphens, upper
// case, stray characters, duplicates and suffixes of every kind. Needs res/pin.str.
inline std::u16string MillionNames() {
  std::vector<std::u16string> syllables;
  if (!ReadTextLines("res/pin.str", &syllables)) abort();
  const std::u16string suffixes[] = {u".com", u".cn", u".net", u".com.cn",
                                     u".org", u".cc", u".xyz", u".中国"};
  std::mt19937 random(20261212);
  const auto pick = [&random](size_t size) {
    return std::uniform_int_distribution<size_t>(0, size - 1)(random);
  };
  std::u16string text;
  for (int i = 0; i < 1'000'000; ++i) {
    std::u16string prefix;
    switch (i % 6) {
      case 0:
      case 1:
        prefix = syllables[pick(syllables.size())] + syllables[pick(syllables.size())];
        break;
      case 2:
        prefix = syllables[pick(syllables.size())] + u"-" + syllables[pick(syllables.size())] +
                 syllables[pick(syllables.size())];
        break;
      case 3:
        for (size_t n = 1 + pick(5); n > 0; --n) prefix += static_cast<char16_t>(u'0' + pick(10));
        break;
      case 4:
        for (size_t n = 1 + pick(4); n > 0; --n) prefix += static_cast<char16_t>(u'A' + pick(26));
        break;
      default:
        prefix = u"a_" + syllables[pick(syllables.size())] + static_cast<char16_t>(u'0' + pick(10));
        break;
    }
    text += u"  " + prefix + suffixes[pick(std::size(suffixes))] + u"\r\n";
  }
  return text;
}

}  // namespace tessaro::bench
