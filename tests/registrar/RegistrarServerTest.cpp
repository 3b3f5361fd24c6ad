/*
 * Checks the reference registrar on its own. Seeds of the wrong shape are refused with an error
 * that names the wrong part, and a database path that cannot be opened makes construction throw.
 */
#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "RegistrarServer.h"

namespace tessaro::registrar {
namespace {

// Every seed below is well-formed JSON; only its shape is wrong.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  std::istringstream in(text);
  in >> value;
  return value;
}

// The reference registrar refuses a seed of the wrong shape with a clear error, whatever part
// is wrong, and keeps serving what it had.
TEST(RegistrarServerTest, SeedsOfTheWrongShapeAreRefused) {
  RegistrarServer server{RegistrarServer::Options{}};
  const struct {
    const char* seed;
    const char* error;
  } cases[] = {
      {R"([])", "needs an array \"accounts\""},
      {R"({"accounts": {}})", "needs an array \"accounts\""},
      {R"({"accounts": ["x"]})", "needs the texts"},
      {R"({"accounts": [{"varnelId": "", "password": "p"}]})", "needs the texts"},
      {R"({"accounts": [{"varnelId": "a", "password": 5}]})", "needs the texts"},
      {R"({"accounts": [{"varnelId": "a", "password": "p", "domains": {}}]})", "array of records"},
      {R"({"accounts": [{"varnelId": "a", "password": "p", "domains": ["x"]}]})",
       "array of records"},
  };
  // Each bad seed must return false and put the expected fragment into error.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(server.Seed(Parse(c.seed), &error)) << c.seed;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.seed << ": " << error;
  }
  // After all the refusals, a good seed still succeeds and its one domain is served for account a.
  std::string error;
  ASSERT_TRUE(server.Seed(Parse(R"({"accounts": [{"varnelId": "a", "password": "p",
                                   "domains": [{"Tessaro": "a.com"}]}]})"),
                          &error))
      << error;
  EXPECT_EQ(server.Domains("a").size(), 1u);
}

TEST(RegistrarServerTest, ADatabaseThatCannotBeUsedIsAClearError) {
  RegistrarServer::Options options;
  // The folder does not exist, so the database cannot be opened and the constructor throws.
  options.database = "/nonexistent-folder/registrar.db";
  EXPECT_THROW(RegistrarServer server(options), std::runtime_error);
}

}  // namespace
}  // namespace tessaro::registrar
