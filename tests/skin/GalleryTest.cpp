// Screenshots of the skin as users see it: every message box type and a gallery of every skinned
// control in each of its states, written to build/screenshots/.

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include "skin/CSKComboBox.h"
#include "skin/CSKEdit.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMessagebox.h"
#include "skin/CSKStatic.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// name becomes part of the screenshot file name, and, without its first five characters, the test
// name.
struct BoxShot {
  const char* name;
  unsigned type;
  const char* caption;
  const char* text;
};

class MessageboxScreenshotTest : public testing::TestWithParam<BoxShot> {};

TEST_P(MessageboxScreenshotTest, LooksFinished) {
  test::UiTestProgram program;
  const BoxShot& shot = GetParam();
  CSKMessagebox box(QString::fromUtf8(shot.text), QString::fromUtf8(shot.caption), shot.type);
  box.Create();
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  test::SaveScreenshot(box, QString("messagebox_") + shot.name);
}

// Each name gives the button set, while the type passed may add icon bits; for example, 0x32 is
// button set 2 with the 0x30 icon.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageboxScreenshotTest,
    testing::Values(
        BoxShot{"0x40_notice", 0x40, "导出完成", "已成功导出 1,024 个域名到 D:/导出/文档01.txt。"},
        BoxShot{"0x24_question", 0x24, "删除确认", "确定要删除全部关注的域名吗？删除后无法恢复。"},
        BoxShot{"0x10_error", 0x10, "同步失败", "无法连接到注册商服务器，请检查网络设置后重试。"},
        BoxShot{"0x10_damaged_database", 0x10, "启动错误",
                "/home/someone/.local/share/tessaro/sqlite.dll "
                "已损坏或不是本软件的数据库，文件已原样保留。请从备份恢复该文件，或将其移走后重新启"
                "动。"},
        BoxShot{"0x31_warning", 0x31, "数量过多",
                "列表超过 65,535 行，Excel 只能保存前 65,535 行。是否继续？"},
        BoxShot{"0x02_abort_retry_ignore", 0x32, "查询中断", "WHOIS 服务器没有响应。"},
        BoxShot{"0x03_yes_no_cancel", 0x23, "保存修改", "域名信息已修改，是否保存？"},
        BoxShot{"0x05_retry_cancel", 0x35, "连接超时", "连接 whois.example.com 超时。"}),
    [](const testing::TestParamInfo<BoxShot>& info) {
      // Removing the "0xNN_" prefix turns "0x40_notice" into "notice".
      return std::string(info.param.name).substr(5);
    });

// The gallery dialog's id. Its sections are [9000] and [9000-id].
constexpr unsigned kGallery = 9000;

// The gallery's sections, written as the program's own configuration would be.
std::string GalleryConfig() {
  std::string config = "[9000]\nbg_pic=skin/dialog_bg.png\ntext=控件一览 - Tessaro 外观\n";
  // Writes sections for four button ids, from first to first + 3. Each section gives the four
  // state pictures of the given kind, a text colour and the hand cursor. For example, buttons(10,
  // "primary", ...) writes [9000-10] to [9000-13].
  const auto buttons = [&](int first, const char* kind, const char* color) {
    for (int id = first; id < first + 4; ++id) {
      config += "[9000-" + std::to_string(id) + "]\nnormal_pic=skin/btn_" + kind +
                "_normal.png\nhover_pic=skin/btn_" + kind + "_hover.png\nPressed_pic=skin/btn_" +
                kind + "_pressed.png\ndisable_pic=skin/btn_" + kind +
                "_disable.png\ntext_color=" + color + "\ncursor=hand\n";
    }
  };
  buttons(10, "primary", "255 255 255");
  // Buttons 30 to 33 get no section, so that row shows the look a button has without
  // configuration.
  buttons(20, "secondary", "51 65 85");
  // Headings 1 to 9 are bold, though the test adds only 1 to 4.
  for (int id = 1; id <= 9; ++id) {
    config += "[9000-" + std::to_string(id) + "]\ntext_color=51 65 85\nfont_bold=1\n";
  }
  for (int id = 40; id <= 47; ++id) {
    // Labels 40 to 43 are the state column headings and are centred. Labels 44 to 47 label the
    // rows and stay left-aligned.
    config += "[9000-" + std::to_string(id) + "]\ntext_color=120 130 145\nalign_text_v=center\n" +
              (id < 44 ? "align_text_h=center\n" : "");
  }
  // The text of section 50 holds a literal backslash followed by n. Sections 53 to 56 choose
  // dotted and solid line kinds, 57 to 59 choose pictures, and 80 and 81 set the header colours of
  // the two lists.
  config +=
      "[9000-50]\ntext=左对齐文本\\n第二行\nbg_transparent=0\nbg_color=244 247 252\n"
      "text_color=45 55 72\n"
      "[9000-51]\ntext=居中文本\nalign_text_h=center\nalign_text_v=center\nbg_transparent=0\n"
      "bg_color=244 247 252\ntext_color=45 55 72\n"
      "[9000-52]\ntext=右对齐文本\nalign_text_h=right\nalign_text_v=bottom\nbg_transparent=0\n"
      "bg_color=244 247 252\ntext_color=45 55 72\n"
      "[9000-53]\ntype=dot_h\ntext_color=150 160 175\n"
      "[9000-54]\ntype=line_h\ntext_color=37 99 214\n"
      "[9000-55]\ntype=dot_v\ntext_color=150 160 175\n"
      "[9000-56]\ntype=line_v\ntext_color=37 99 214\n"
      "[9000-57]\ntype=pic\npic=skin/icon_info.png\n"
      "[9000-58]\ntype=pic\npic=skin/icon_warning.png\n"
      "[9000-59]\ntype=pic\npic=skin/icon_error.png\n"
      "[9000-60]\ntext=已保存设置\ntext_color=22 163 74\nalign_text_v=center\n"
      "[9000-70]\ntext_color=30 41 59\n"
      "[9000-71]\ntext_color=30 41 59\n"
      "[9000-80]\ntext_color=30 41 59\nhd_text_color=71 85 105\nhd_bt_color=213 218 226\n"
      "[9000-81]\ntext_color=30 41 59\nhd_text_color=71 85 105\nhd_bt_color=213 218 226\n";
  return config;
}

template <class T>
T* Add(CSKDialog* dialog, int id, QRect geometry, const QString& text = {}) {
  auto* control = new T(dialog);
  control->setProperty("ctrlId", id);
  control->setGeometry(geometry);
  if constexpr (requires { control->setText(text); }) {
    if (!text.isEmpty()) control->setText(text);
  }
  return control;
}

QString U(const char* text) { return QString::fromUtf8(text); }

void Hover(QWidget* widget, QPoint at) {
  // An Enter event followed by a buttonless move makes the widget treat the pointer as hovering,
  // with no real cursor.
  QEnterEvent enter(at, at, widget->mapToGlobal(QPointF(at)));
  QApplication::sendEvent(widget, &enter);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// Eight sample rows whose five fields follow the columns that FillList inserts.
const char* const kRows[][5] = {
    {"tessaro.com", "已注册", "2009-03-18", "2027-03-18", "Example Registrar, Inc."},
    {"yunduan.cn", "已注册", "2015-07-02", "2026-07-02", "北京某某网络科技有限公司"},
    {"shuju88.net", "未注册", "", "", ""},
    {"域名交易.中国", "已注册", "2012-11-20", "2026-11-20", "上海某某信息技术有限公司"},
    {"kuaiche.com.cn", "已注册", "2018-01-09", "2027-01-09", "Example Registrar, Inc."},
    {"lanmao.org", "未注册", "", "", ""},
    {"xinghe.net.cn", "查询失败", "", "", ""},
    {"mingzi.top", "已注册", "2021-05-30", "2026-05-30", "深圳某某网络有限公司"},
};

void FillList(CSKListCtrl* list, int rows) {
  list->InsertColumn(0, U("域名"), 150);
  list->InsertColumn(1, U("注册状态"), 90, Qt::AlignHCenter);
  list->InsertColumn(2, U("注册日期"), 110, Qt::AlignHCenter);
  list->InsertColumn(3, U("到期日期"), 110, Qt::AlignHCenter);
  // The column widths add up to 696, which fits inside the 712-pixel lists.
  list->InsertColumn(4, U("注册商"), 236);
  // Rows repeat every eight; for example, row 10 shows the data of row 2, "shuju88.net".
  list->SetTextSource([](int row, int column) { return U(kRows[row % 8][column]); });
  list->SetItemCount(rows);
}

TEST(GalleryScreenshotTest, EverySkinnedControlInEachState) {
  test::UiTestProgram program(GalleryConfig());
  CSKDialog gallery(kGallery);
  gallery.resize(760, 600);
  Add<CSKStatic>(&gallery, 1, QRect(24, 48, 200, 22), U("按钮"));
  Add<CSKStatic>(&gallery, 2, QRect(470, 48, 200, 22), U("文本、线条与图标"));
  Add<CSKStatic>(&gallery, 3, QRect(24, 236, 200, 22), U("输入"));
  Add<CSKStatic>(&gallery, 4, QRect(24, 312, 300, 22), U("列表（表头：排序、悬停、按下）"));
  const char* states[] = {"正常", "悬停", "按下", "禁用"};
  for (int column = 0; column < 4; ++column) {
    Add<CSKStatic>(&gallery, 40 + column, QRect(100 + column * 90, 74, 80, 18), U(states[column]));
  }
  Add<CSKStatic>(&gallery, 44, QRect(24, 96, 70, 30), U("主要"));
  Add<CSKStatic>(&gallery, 45, QRect(24, 136, 70, 30), U("次要"));
  Add<CSKStatic>(&gallery, 46, QRect(24, 176, 70, 30), U("默认"));
  const char* captions[] = {"开始查询", "开始查询", "开始查询", "开始查询"};
  std::vector<CSKImageButton*> buttons;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Row 0 uses ids 10 to 13, row 1 uses 20 to 23, and row 2 uses 30 to 33. These match the
      // configured sections.
      const int id = (row == 0 ? 10 : row == 1 ? 20 : 30) + column;
      buttons.push_back(Add<CSKImageButton>(&gallery, id,
                                            QRect(100 + column * 90, 96 + row * 40, 80, 30),
                                            U(row == 1 ? "取消" : captions[column])));
    }
  }
  Add<CSKStatic>(&gallery, 50, QRect(470, 76, 86, 44));
  Add<CSKStatic>(&gallery, 51, QRect(564, 76, 80, 44));
  Add<CSKStatic>(&gallery, 52, QRect(652, 76, 84, 44));
  Add<CSKStatic>(&gallery, 53, QRect(470, 134, 266, 2));
  Add<CSKStatic>(&gallery, 54, QRect(470, 146, 266, 2));
  Add<CSKStatic>(&gallery, 55, QRect(690, 160, 2, 48));
  Add<CSKStatic>(&gallery, 56, QRect(706, 160, 2, 48));
  Add<CSKStatic>(&gallery, 57, QRect(470, 164, 40, 40));
  Add<CSKStatic>(&gallery, 58, QRect(520, 164, 40, 40));
  Add<CSKStatic>(&gallery, 59, QRect(570, 164, 40, 40));
  Add<CSKStatic>(&gallery, 60, QRect(620, 172, 96, 24));
  Add<CSKEdit>(&gallery, 70, QRect(24, 262, 240, 28), "tessaro.com");
  auto* combo = Add<CSKComboBox>(&gallery, 71, QRect(280, 262, 160, 28));
  combo->addItems({U("全部后缀"), ".com", ".cn", ".net"});
  auto* list = Add<CSKListCtrl>(&gallery, 80, QRect(24, 338, 712, 182));
  FillList(list, 200);
  auto* pressed_list = Add<CSKListCtrl>(&gallery, 81, QRect(24, 530, 712, 50));
  FillList(pressed_list, 1);
  // Create runs only after every control has been added with its ctrlId.
  gallery.Create();
  gallery.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));

  // In each row, column 0 stays normal, column 1 is hovered, column 2 is held down and column 3 is
  // disabled, following the state headings.
  for (int row = 0; row < 3; ++row) {
    Hover(buttons[row * 4 + 1], QPoint(10, 10));
    buttons[row * 4 + 2]->setDown(true);
    buttons[row * 4 + 3]->setEnabled(false);
  }
  list->selectRow(2);
  list->Header()->SetSortedItem(3);
  // x 200 falls in column 1, because column 0 covers 0 to 150 and column 1 covers 150 to 240.
  Hover(list->Header()->viewport(), QPoint(200, 10));
  // x 60 presses column 0. The press is held through the screenshot and released only after it.
  QTest::mousePress(pressed_list->Header()->viewport(), Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_EQ(pressed_list->Header()->PressedItem(), 0);
  EXPECT_EQ(list->Header()->HoverItem(), 1);
  test::SaveScreenshot(gallery, "gallery");
  QTest::mouseRelease(pressed_list->Header()->viewport(), Qt::LeftButton, {}, QPoint(60, 10));
}

}  // namespace
}  // namespace tessaro
