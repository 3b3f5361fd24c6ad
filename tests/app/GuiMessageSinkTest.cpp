/*
 * Checks GuiMessageSink, which stands as MessageSink::Main for a window and hands messages to that
 * window's OnMessage. Posts from a worker thread are queued and handled later on the UI thread in
 * their order, Send is handled at once and returns the handler's answer, and once the sink is
 * destroyed nothing reaches the window.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <thread>
#include <vector>

#include "app/GuiMessageSink.h"
#include "skin/CSKDialog.h"
#include "skin/UiTestProgram.h"

namespace tessaro {
namespace {

// A window that records what reaches it and on which thread.
class RecordingWindow : public CSKDialog {
 public:
  RecordingWindow() : CSKDialog(102) {}
  // Answers twice wparam so a test can tell the handler's result came back; on_ui_thread turns
  // false for good at the first message handled off the window's thread.
  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override {
    received.push_back({message, wparam, lparam});
    on_ui_thread = on_ui_thread && QThread::currentThread() == thread();
    return wparam * 2;
  }
  struct Message {
    int number;
    std::intptr_t wparam;
    std::intptr_t lparam;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> received;
  bool on_ui_thread = true;
};

TEST(GuiMessageSinkTest, PostsFromAWorkerArriveOnTheUiThreadInOrder) {
  test::UiTestProgram program;
  RecordingWindow window;
  GuiMessageSink sink(&window);
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) MessageSink::Main().Post(1224, i, -i);
    MessageSink::Main().Post(1225, 0, 0);
  });
  worker.join();
  EXPECT_TRUE(window.received.empty());  // nothing is handled on the worker
  // QTRY_COMPARE processes events until all 100 numbered posts and the final one have arrived.
  QTRY_COMPARE(window.received.size(), 101u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(window.received[i], (RecordingWindow::Message{1224, i, -i}));
  }
  EXPECT_EQ(window.received.back().number, 1225);
  EXPECT_TRUE(window.on_ui_thread);
}

TEST(GuiMessageSinkTest, SendIsHandledAtOnceWithTheHandlersAnswer) {
  test::UiTestProgram program;
  RecordingWindow window;
  GuiMessageSink sink(&window);
  // The handler doubles 21 to 42, so the answer came through the window.
  EXPECT_EQ(MessageSink::Main().Send(1228, 21, 0), 42);
  ASSERT_EQ(window.received.size(), 1u);
}

TEST(GuiMessageSinkTest, RemovesItselfAsMainSink) {
  test::UiTestProgram program;
  RecordingWindow window;
  { GuiMessageSink sink(&window); }
  // With the sink gone, Send answers 0 and the window receives nothing.
  EXPECT_EQ(MessageSink::Main().Send(1228, 21, 0), 0);
  EXPECT_TRUE(window.received.empty());
}

}  // namespace
}  // namespace tessaro
