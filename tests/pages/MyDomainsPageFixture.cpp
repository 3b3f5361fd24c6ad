/*
 * Sets up and drives the my-domains page on top of LoginFixture. It builds varied domain records,
 * puts them on the test account at the loopback registrar and binds that account. Run then opens
 * the page in the main window's loop and stops any DomainSync still running at the end.
 * SynchroniseAndReadLog pairs AnswerNextModal with the sync click to read the log dialog. The
 * remaining helpers find controls by id, or pass the page's list and menu on to the
 * ListPageDriving functions.
 */
#include "MyDomainsPageFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <chrono>

#include "ListPageDriving.h"
#include "app/MainWindowLoop.h"
#include "base/StrRes.h"
#include "base/Text.h"
#include "pages/CDialogMyDomainName.h"
#include "registrar/AccountStore.h"
#include "registrar/DomainSync.h"
#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKImageButton.h"
#include "skin/CSKListCtrl.h"
#include "skin/CSKMultiLineEdit.h"
#include "skin/CSKStatic.h"

namespace tessaro::test {

using namespace std::chrono_literals;

MyDomainsPageTest::MyDomainsPageTest() { window_.SetHidesOnClose(true); }

MyDomainsPageTest::~MyDomainsPageTest() = default;

Json::Value MyDomainsPageTest::NumberedDomain(int number) {
  const std::string n = std::to_string(number);
  // The name pattern cycles with the number modulo 3: 0 gives shop%d.com, 1 gives %dmall.net and 2
  // gives web%d.cn. For example, 7 becomes 7mall.net.
  const char* const names[] = {"shop%d.com", "%dmall.net", "web%d.cn"};
  Json::Value domain;
  domain["DomainId"] = n;
  domain["Tessaro"] = QString::asprintf(names[number % 3], number).toStdString();
  // Every tenth number gets status "2" and all others get "1".
  domain["DomainMyStatus"] = number % 10 == 0 ? "2" : "1";
  // Groups cycle modulo 4: 0 is empty, 1 is 核心, and 2 and 3 are 投资.
  domain["GroupName"] = number % 4 == 0 ? "" : number % 4 == 1 ? "核心" : "投资";
  domain["TempUserName"] = number % 2 == 0 ? "个人模板" : "企业模板";
  // For example, number 7 gives 2022-08-10 09:30:00.
  domain["RegDate"] =
      QString::asprintf("%04d-%02d-10 09:30:00", 2015 + number % 8, 1 + number % 12).toStdString();
  // The month is always 1 to 12 and the day 1 to 28, so every date is valid. For number 7, the
  // year is 2026+3, the month is 1+35%12=12 and the day is 1+7, giving 2029-12-08 12:00:00.
  domain["ExpDate"] = QString::asprintf("%04d-%02d-%02d 12:00:00", 2026 + number % 4,
                                        1 + number * 5 % 12, 1 + number % 28)
                          .toStdString();
  domain["AutoRenew"] = number % 2 == 0 ? "0" : "1";
  domain["Tooltip"] = "1";
  domain["Org"] = "组织" + n;
  domain["Name"] = "联系人" + n;
  domain["Remark"] = "备注" + n;
  domain["DnsType"] = number % 2 == 0 ? "0" : "3";
  domain["domain_dns"] = "ns1.example.cn;ns2.example.cn";
  return domain;
}

void MyDomainsPageTest::PutDomains(const std::vector<Json::Value>& domains) {
  for (const Json::Value& domain : domains) registrar_.PutDomain(Utf16ToUtf8(kAccount), domain);
}

void MyDomainsPageTest::PutNumberedDomains(int first, int count) {
  // Puts the numbers first through first+count-1, and none when count is not positive.
  for (int number = first; number < first + count; ++number) {
    registrar_.PutDomain(Utf16ToUtf8(kAccount), NumberedDomain(number));
  }
}

void MyDomainsPageTest::BindAccount() { ASSERT_TRUE(AccountStore::Add(kAccount, kPassword)); }

void MyDomainsPageTest::Run(const std::function<void()>& steps) {
  RunOnPage(window_, CMainDlg::kMyDomainsPage, steps, [] {
    DomainSync& sync = DomainSync::Instance();
    // Only a running sync is stopped; the fixture then waits up to 20 s for it to end.
    if (!sync.running()) return;
    sync.RequestStop();
    EXPECT_TRUE(WaitUntil([&] { return !sync.running(); }, 20s));
  });
}

CDialogMyDomainName* MyDomainsPageTest::Page() const {
  return static_cast<CDialogMyDomainName*>(window_.Page(CMainDlg::kMyDomainsPage));
}

CSKListCtrl* MyDomainsPageTest::List() const { return Page()->Control<CSKListCtrl>(1182); }

CSKImageButton* MyDomainsPageTest::Button(int id) const {
  return Page()->Control<CSKImageButton>(id);
}

CSKStatic* MyDomainsPageTest::Static(int id) const { return Page()->Control<CSKStatic>(id); }

QString MyDomainsPageTest::Cell(int row, int column) const {
  return List()->model()->index(row, column).data().toString();
}

QStringList MyDomainsPageTest::Column(int column) const { return ColumnTexts(List(), column); }

QString MyDomainsPageTest::PageLabel() const { return Static(1352)->text(); }

void MyDomainsPageTest::Click(int id) { QTest::mouseClick(Page()->Control(id), Qt::LeftButton); }

QString MyDomainsPageTest::SynchroniseAndReadLog(const QString& screenshot) {
  QString log;
  // The answer is registered before the click, because the dialog opens inside the click's
  // handling. The answer checks template 139, copies the text of edit 1221, takes the optional
  // screenshot and closes the dialog with control 1237.
  AnswerNextModal(
      [&](QWidget* dialog) {
        auto* skinned = static_cast<CSKDialog*>(dialog);
        EXPECT_EQ(skinned->TemplateId(), 139u);
        log = skinned->Control<CSKMultiLineEdit>(1221)->toPlainText();
        if (!screenshot.isEmpty()) SaveScreenshot(*dialog, screenshot);
        QTest::mouseClick(skinned->Control(1237), Qt::LeftButton);
      },
      20s);
  Click(1116);
  // The log stays empty until the answer has run, so this waits for the dialog. A dialog whose log
  // text is itself empty cannot be told apart from no dialog here.
  EXPECT_TRUE(WaitUntil([&] { return !log.isEmpty(); }, 20s)) << "no log dialog";
  EXPECT_TRUE(WaitForSyncIdle());
  return log;
}

bool MyDomainsPageTest::WaitForSyncIdle() {
  const QString idle = QString::fromStdU16String(StrRes::Instance().Get(660));
  return WaitUntil(
      [&] {
        // Idle needs all four: the sync has stopped, button 1116 is enabled and shows string 660
        // again, and control 1161 is hidden.
        return !DomainSync::Instance().running() && Button(1116)->isEnabled() &&
               Button(1116)->text() == idle && !Page()->Control(1161)->isVisible();
      },
      20s);
}

void MyDomainsPageTest::ClickHeader(int column) { test::ClickHeader(List(), column); }

void MyDomainsPageTest::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
  test::ClickRow(List(), row, modifiers);
}

QMenu* MyDomainsPageTest::OpenMenuAt(int row) {
  return OpenContextMenu(List(), Page()->ContextMenu(), row);
}

QAction* MyDomainsPageTest::MenuAction(int id) const {
  return test::MenuAction(Page()->ContextMenu(), id);
}

void MyDomainsPageTest::ClickMenuItem(int id) { test::ClickMenuItem(Page()->ContextMenu(), id); }

void MyDomainsPageTest::TypeInto(int id, const QString& text, bool enter) {
  auto* edit = Page()->Control<QLineEdit>(id);
  ReplaceText(edit, text);
  if (enter) QTest::keyClick(edit, Qt::Key_Return);
}

void MyDomainsPageTest::ChooseInBox(int id, const QString& text) {
  auto* box = Page()->Control<QComboBox>(id);
  // Only an entry whose text matches exactly is picked; otherwise the text is typed into the box's
  // edit.
  const int index = box->findText(text, Qt::MatchExactly);
  if (index >= 0) {
    box->setCurrentIndex(index);  // as picking it from the drop-down list does
    return;
  }
  box->lineEdit()->selectAll();
  QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
  TypeText(box->lineEdit(), text);
}

void MyDomainsPageTest::SetDateRange(int check, int from, int to, const QDate& first,
                                     const QDate& last) {
  auto* box = Page()->Control<QCheckBox>(check);
  // Clicks 8 px from the left, on the indicator rather than the label, and only when the box is
  // unchecked, so a range already on stays on.
  if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  EXPECT_TRUE(box->isChecked());
  // The pickers are set directly rather than typed into.
  Page()->Control<QDateEdit>(from)->setDate(first);
  Page()->Control<QDateEdit>(to)->setDate(last);
}

void MyDomainsPageTest::Screenshot(const QString& name) {
  // The context menu is drawn over the window when it is open.
  SaveWindowScreenshot(window_, Page()->ContextMenu(), name);
}

}  // namespace tessaro::test
