#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A fuzz target is a function of one input that must neither crash nor break the property it
// checks. Built for libFuzzer (TESSARO_LIBFUZZER, by scripts/test --fuzz), a target's file also
// defines the fuzzer's entry point; in every ordinary build the seed replay test calls the
// targets on their seed corpora.
#ifdef TESSARO_LIBFUZZER
#define TESSARO_FUZZ_TARGET(function)                                                 \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    function(std::string_view(reinterpret_cast<const char*>(data), size));            \
    return 0;                                                                         \
  }
#else
#define TESSARO_FUZZ_TARGET(function)
#endif

// A broken property is a finding like a crash: it aborts, naming the property.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
