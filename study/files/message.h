// A message to a person, stated so that a program can show it in the
// person's language: a text of ours in English with %1, %2... where its
// arguments go, and the arguments, each a value already shown as text (a
// file's name, a quoted cell, a number), which no language changes, or a
// message of its own. The cores hold no Qt: english() is the message in
// English, and a program with Qt translates it (widgets/translation.h).
//
// A text is marked with YABANE_TEXT(context, text), which the translations'
// lupdate reads as QT_TRANSLATE_NOOP (-tr-function-alias, see
// cmake/YabaneTranslations.cmake): the cores' texts have the context
// "study". An exception with such a message derives from WithMessage as
// well; its what() stays the English.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yabane::study {

// A text of the program, in English, and the context of its translations.
struct MessageText {
  const char* context;
  const char* english;
};

}  // namespace yabane::study

#define YABANE_TEXT(context, english) (::yabane::study::MessageText{context, english})

namespace yabane::study {

class Message {
 public:
  // The text with the arguments in place of its %1, %2...
  Message(MessageText text, std::vector<Message> arguments = {})  // NOLINT: a text is a message
      : text_(text), arguments_(std::move(arguments)) {}
  // A value, shown as it is in every language.
  Message(std::string value) : value_(std::move(value)) {}  // NOLINT: so is a value

  // The text, or nothing (a null english) for a value.
  MessageText text() const { return text_; }
  const std::string& value() const { return value_; }
  const std::vector<Message>& arguments() const { return arguments_; }

  std::string english() const;

 private:
  MessageText text_{nullptr, nullptr};
  std::string value_;
  std::vector<Message> arguments_;
};

// The pattern with each %1, %2... (up to %99) replaced by that argument, in
// one pass, so that an argument's own "%1" stays as it is. A % followed by
// no number of an argument stays too.
std::string filled(std::string_view pattern, const std::vector<std::string>& arguments);

// What an exception holds besides its what() (the English): its message.
class WithMessage {
 public:
  explicit WithMessage(Message message) : message_(std::move(message)) {}
  const Message& message() const { return message_; }

 private:
  Message message_;
};

}  // namespace yabane::study
