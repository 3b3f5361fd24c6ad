#pragma once

#include <span>
#include <string_view>

// Menu resource 137: the pop-up menus of the pages and of the tray icon, as one table.
namespace tessaro::MenuResource {

enum Popup {
  kImportPopup = 0,     // "导入域名" (never shown)
  kMyDomainsPopup = 1,  // "我的域名界面菜单"
  kQueryPopup = 2,      // "查询界面菜单"
  kFollowedPopup = 3,   // "关注界面菜单"
  kTrayPopup = 4,       // "托盘菜单"
};

struct Item {
  int popup;
  int id;
  std::u16string_view caption;
};

// Every item of menu 137 in menu order.
std::span<const Item> Items();
std::u16string_view PopupTitle(int popup);

}  // namespace tessaro::MenuResource
