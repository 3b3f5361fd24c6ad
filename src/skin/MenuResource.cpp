/*
 * Holds the pop-up menus as one flat table of pop-up index, item id and caption, beside a title
 * array indexed by the Popup values; callers take the whole table from Items and pick a pop-up's
 * items themselves.
 */
#include "skin/MenuResource.h"

#include <array>

namespace tessaro::MenuResource {
namespace {

// Indexed by Popup value, so the order must match the enum: entry 0 is kImportPopup's title, entry
// 4 kTrayPopup's.
constexpr std::array<std::u16string_view, 5> kTitles = {
    u"导入域名", u"我的域名界面菜单", u"查询界面菜单", u"关注界面菜单", u"托盘菜单"};

// An id can appear under several pop-ups (32802, 32782 to 32785), so an id alone does not identify
// the pop-up; each pop-up's items stay together in menu order.
constexpr Item kItems[] = {
    {kImportPopup, 32776, u"从TXT导入域名"},
    {kImportPopup, 32775, u"从Excel导入域名"},
    {kMyDomainsPopup, 32802, u"查看信息"},
    {kMyDomainsPopup, 32782, u"导出选中域名到TXT"},
    {kMyDomainsPopup, 32783, u"导出选中域名到Excel"},
    {kMyDomainsPopup, 32784, u"导出全部域名到TXT"},
    {kMyDomainsPopup, 32785, u"导出全部域名到Excel"},
    {kQueryPopup, 32815, u"添加域名"},
    {kQueryPopup, 32802, u"查看信息"},
    {kQueryPopup, 32801, u"删除选中项"},
    {kQueryPopup, 32800, u"清空列表"},
    {kQueryPopup, 32799, u"导出到我关注的域名"},
    {kQueryPopup, 32782, u"导出选中域名到TXT"},
    {kQueryPopup, 32783, u"导出选中域名到EXCEL"},
    {kQueryPopup, 32784, u"导出全部域名到TXT"},
    {kQueryPopup, 32785, u"导出全部域名到EXCEL"},
    {kQueryPopup, 32824, u"导出未注册的域名到TXT"},
    {kQueryPopup, 32825, u"导出未注册的域名到EXCEL"},
    {kFollowedPopup, 32802, u"查看信息"},
    {kFollowedPopup, 32807, u"新增信息"},
    {kFollowedPopup, 32808, u"修改信息"},
    {kFollowedPopup, 32809, u"删除选中项"},
    {kFollowedPopup, 32827, u"删除全部域名"},
    {kFollowedPopup, 32782, u"导出选中域名到TXT"},
    {kFollowedPopup, 32783, u"导出选中域名到Excel"},
    {kFollowedPopup, 32784, u"导出全部域名到TXT"},
    {kFollowedPopup, 32785, u"导出全部域名到Excel"},
    {kTrayPopup, 32820, u"显示主界面"},
    {kTrayPopup, 32821, u"检查更新"},
    {kTrayPopup, 32822, u"使用帮助"},
    {kTrayPopup, 32823, u"退出软件"},
};

}  // namespace

std::span<const Item> Items() { return kItems; }

// Any index outside 0 to 4, such as -1 or 5, yields an empty view instead of reading past the
// array.
std::u16string_view PopupTitle(int popup) {
  return popup >= 0 && popup < static_cast<int>(kTitles.size()) ? kTitles[popup]
                                                                : std::u16string_view();
}

}  // namespace tessaro::MenuResource
