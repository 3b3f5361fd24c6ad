/*
 * Checks CliArgs, which sorts an argument list into options that take a value, flags and
 * positionals, given the names of the value options and the flags. Problems are recorded in
 * error() rather than thrown, and IntValue(name, min, max, default) reads a value option as a
 * bounded integer.
 */
#include <gtest/gtest.h>

#include "cli/CliArgs.h"

namespace tessaro::cli {
namespace {

TEST(CliArgsTest, ReadsOptionsFlagsAndPositionals) {
  // "--format=tsv" is the joined form of an option with its value. "--" ends option parsing, so
  // "--not-an-option" becomes a positional.
  CliArgs args({"--threads", "4", "a.txt", "--detail", "--format=tsv", "--", "--not-an-option"},
               {"--threads", "--format"}, {"--detail"});
  EXPECT_EQ(args.error(), "");
  EXPECT_EQ(args.IntValue("--threads", 1, 15, 10), 4);
  EXPECT_EQ(args.Value("--format"), "tsv");
  EXPECT_TRUE(args.Has("--detail"));
  EXPECT_FALSE(args.Has("--output"));
  EXPECT_EQ(args.positionals(), (std::vector<std::string>{"a.txt", "--not-an-option"}));
}

TEST(CliArgsTest, RejectsWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--thread", "4"}, "unknown option --thread"},
      {{"--threads"}, "option --threads needs a value"},
      {{"--detail=yes"}, "unknown option --detail=yes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CliArgs(c.args, {"--threads"}, {"--detail"}).error(), c.error);
  }
}

TEST(CliArgsTest, IntegerOptionsAreCheckedAgainstTheirRange) {
  // Each bad value makes IntValue return the default of 10, and the error names the allowed range.
  // This covers values out of range, trailing letters, an empty value, a negative number and one
  // too large for an int.
  for (const char* bad : {"0", "16", "4x", "", "-1", "99999999999"}) {
    CliArgs args({"--threads", bad}, {"--threads"}, {});
    EXPECT_EQ(args.IntValue("--threads", 1, 15, 10), 10) << bad;
    EXPECT_NE(args.error().find("from 1 to 15"), std::string::npos) << bad;
  }
  // An option that is simply absent yields the default without any error.
  CliArgs args({}, {"--threads"}, {});
  EXPECT_EQ(args.IntValue("--threads", 1, 15, 10), 10);
  EXPECT_EQ(args.error(), "");
}

}  // namespace
}  // namespace tessaro::cli
