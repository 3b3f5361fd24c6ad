#pragma once

namespace tessaro {

struct Notice;

// The message box a list-tool command asks its page to show (through the DialogHost): a question
// with Yes and No, or a refusal with OK. True when the command goes on: there was no notice, or
// the user answered Yes.
bool AskListToolNotice(const Notice& notice);

}  // namespace tessaro
