/*
 * Checks the static menu table: Ids gathers the command ids of each item in one popup, in table
 * order, and the tests compare those lists and popup titles with fixed values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "skin/MenuResource.h"

namespace tessaro {
namespace {

std::vector<int> Ids(int popup) {
  std::vector<int> ids;
  for (const MenuResource::Item& item : MenuResource::Items()) {
    if (item.popup == popup) ids.push_back(item.id);
  }
  return ids;
}

TEST(MenuResourceTest, TrayMenuIsTheFifthPopup) {
  EXPECT_EQ(MenuResource::PopupTitle(4), u"托盘菜单");
  // Order matters: the expected vectors fix both which items a popup holds and the order Items()
  // lists them in.
  EXPECT_EQ(Ids(MenuResource::kTrayPopup), (std::vector<int>{32820, 32821, 32822, 32823}));
}

TEST(MenuResourceTest, PageMenusHoldTheirCommands) {
  EXPECT_EQ(Ids(MenuResource::kQueryPopup),
            (std::vector<int>{32815, 32802, 32801, 32800, 32799, 32782, 32783, 32784, 32785, 32824,
                              32825}));
  EXPECT_EQ(Ids(MenuResource::kFollowedPopup),
            (std::vector<int>{32802, 32807, 32808, 32809, 32827, 32782, 32783, 32784, 32785}));
  EXPECT_EQ(Ids(MenuResource::kMyDomainsPopup),
            (std::vector<int>{32802, 32782, 32783, 32784, 32785}));
  // Index 4 is the fifth popup, and index 5 is expected to give an empty title.
  EXPECT_EQ(MenuResource::PopupTitle(5), u"");
}

}  // namespace
}  // namespace tessaro
