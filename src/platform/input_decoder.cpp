#include "platform/input_decoder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/cp437.h"

namespace xq {

namespace {

constexpr unsigned char kEscape = 0x1b;
// Longer than any key or mouse report: past this a sequence is no input at all.
constexpr size_t kLongestSequence = 32;

// A key of the PC keyboard: the scan codes it gives alone, with Shift, with Ctrl and with Alt
// (0 where the PC gives none).
struct PcKey {
  uint8_t plain = 0;
  uint8_t shift = 0;
  uint8_t ctrl = 0;
  uint8_t alt = 0;
};

constexpr PcKey kUp{72, 72, 141, 152};
constexpr PcKey kDown{80, 80, 145, 160};
constexpr PcKey kLeft{75, 75, 115, 155};
constexpr PcKey kRight{77, 77, 116, 157};
constexpr PcKey kHome{71, 71, 119, 151};
constexpr PcKey kEnd{79, 79, 117, 159};
constexpr PcKey kPageUp{73, 73, 132, 153};
constexpr PcKey kPageDown{81, 81, 118, 161};
constexpr PcKey kInsert{82, 82, 146, 162};
constexpr PcKey kDelete{83, 83, 147, 163};
// Shift-Tab, which terminals send as a key of its own.
constexpr PcKey kBackTab{15, 15, 0, 0};

// F1 to F12.
constexpr PcKey FunctionKey(int n) {
  if (n <= 10) {
    return PcKey{static_cast<uint8_t>(58 + n), static_cast<uint8_t>(83 + n), static_cast<uint8_t>(93 + n),
                 static_cast<uint8_t>(103 + n)};
  }
  return PcKey{static_cast<uint8_t>(122 + n), static_cast<uint8_t>(124 + n), static_cast<uint8_t>(126 + n),
               static_cast<uint8_t>(128 + n)};
}

std::string Extended(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// The key's text with the modifiers of an xterm parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8):
// Alt before Ctrl before Shift, as the PC's keyboard decides; nothing where the PC has no code.
std::optional<std::string> KeyText(const PcKey& key, int modifier) {
  if (modifier < 1 || modifier > 16) return std::nullopt;
  const int held = modifier - 1;
  uint8_t code = key.plain;
  if ((held & (2 | 8)) != 0) {
    code = key.alt;
  } else if ((held & 4) != 0) {
    code = key.ctrl;
  } else if ((held & 1) != 0) {
    code = key.shift;
  }
  if (code == 0) return std::nullopt;
  return Extended(code);
}

// The keys of a CSI or SS3 sequence ending in a letter.
std::optional<PcKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return FunctionKey(1);
    case 'Q':
      return FunctionKey(2);
    case 'R':
      return FunctionKey(3);
    case 'S':
      return FunctionKey(4);
    case 'Z':
      return kBackTab;
    default:
      return std::nullopt;
  }
}

// The keys of "CSI n ~", by n.
std::optional<PcKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 23:
      return FunctionKey(11);
    case 24:
      return FunctionKey(12);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);
  return std::nullopt;
}

// Escape and a printable character at once is that character with Alt: the PC's codes for the
// letters, the digits, '-' and '='.
std::optional<uint8_t> AltCode(unsigned char character) {
  struct Row {
    std::string_view keys;
    uint8_t first;
  };
  static constexpr Row kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890-=", 120}};
  const auto lower = static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
  for (const Row& row : kRows) {
    if (const size_t at = row.keys.find(lower); at != std::string_view::npos)
      return static_cast<uint8_t>(row.first + at);
  }
  return std::nullopt;
}

// "n;n;..." as at most N decimal numbers (an empty field is -1); how many there were, or
// nothing when a field is no decimal number or there are more.
template <size_t N>
std::optional<size_t> Fields(std::string_view text, std::array<int, N>& numbers) {
  for (size_t count = 0; count < N; ++count) {
    const size_t end = std::min(text.find(';'), text.size());
    numbers[count] = -1;
    if (end > 0) {
      const char* last = text.data() + end;
      const auto [stop, error] = std::from_chars(text.data(), last, numbers[count]);
      if (error != std::errc{} || stop != last || numbers[count] < 0) return std::nullopt;
    }
    if (end == text.size()) return count + 1;
    text.remove_prefix(end + 1);
  }
  return std::nullopt;
}

bool IsDigitsAndSemicolons(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }

void PushKey(std::optional<std::string> text, std::vector<InputEvent>& events) {
  if (text) events.push_back(InputEvent::Key(std::move(*text)));
}

}  // namespace

InputDecoder::InputDecoder(const TerminfoEntry& entry) {
  struct NamedKey {
    const char* capability;
    PcKey key;
  };
  // The entry's own forms of the keys, the shifted ones included (Shift changes nothing on the
  // PC's cursor keys); the forms of the xterm kind are read whatever the entry says.
  const NamedKey named[] = {
      {"kcuu1", kUp},
      {"kcud1", kDown},
      {"kcub1", kLeft},
      {"kcuf1", kRight},
      {"khome", kHome},
      {"kend", kEnd},
      {"kpp", kPageUp},
      {"knp", kPageDown},
      {"kich1", kInsert},
      {"kdch1", kDelete},
      {"kcbt", kBackTab},
      {"ka1", kHome},
      {"ka3", kPageUp},
      {"kc1", kEnd},
      {"kc3", kPageDown},
      {"kri", kUp},
      {"kind", kDown},
      {"kLFT", kLeft},
      {"kRIT", kRight},
      {"kHOM", kHome},
      {"kEND", kEnd},
      {"kPRV", kPageUp},
      {"kNXT", kPageDown},
      {"kIC", kInsert},
      {"kDC", kDelete},
      {"kf1", FunctionKey(1)},
      {"kf2", FunctionKey(2)},
      {"kf3", FunctionKey(3)},
      {"kf4", FunctionKey(4)},
      {"kf5", FunctionKey(5)},
      {"kf6", FunctionKey(6)},
      {"kf7", FunctionKey(7)},
      {"kf8", FunctionKey(8)},
      {"kf9", FunctionKey(9)},
      {"kf10", FunctionKey(10)},
      {"kf11", FunctionKey(11)},
      {"kf12", FunctionKey(12)},
  };
  const auto add = [this](std::string bytes, std::string text) {
    // A key of one byte is read as that byte (Enter, Tab, Backspace, ...).
    if (bytes.size() < 2) return;
    // The first form of a sequence wins.
    for (const Key& key : keys_) {
      if (key.bytes == bytes) return;
    }
    firstBytes_.set(static_cast<unsigned char>(bytes[0]));
    keys_.push_back(Key{std::move(bytes), std::move(text)});
  };
  for (const NamedKey& key : named) add(entry.String(key.capability), Extended(key.key.plain));
  add(entry.String("kent"), "\r");
  add(entry.String("kbs"), "\b");
}

void InputDecoder::Decode(std::string_view bytes, std::vector<InputEvent>& events) {
  if (held_.empty()) {
    Run(bytes, false, events);
    return;
  }
  std::string input = std::exchange(held_, {});
  input += bytes;
  Run(input, false, events);
}

void InputDecoder::Expire(std::vector<InputEvent>& events) {
  const std::string input = std::exchange(held_, {});
  discarding_ = false;
  Run(input, true, events);
}

void InputDecoder::Forget() {
  held_.clear();
  discarding_ = false;
}

void InputDecoder::Run(std::string_view input, bool expired, std::vector<InputEvent>& events) {
  size_t at = 0;
  while (at < input.size()) {
    const Step step = Next(input.substr(at), expired, events);
    if (step.answer == Answer::Partial) break;
    at += step.length;
  }
  held_.assign(input.substr(at));
}

InputDecoder::Step InputDecoder::Next(std::string_view in, bool expired, std::vector<InputEvent>& events) {
  if (discarding_) return Discard(in);
  if (const Step key = EntryKey(in, expired, events); key.answer != Answer::NotMine) return key;
  const auto first = static_cast<unsigned char>(in[0]);
  if (first == kEscape && in.size() > 1 && in[1] == '[') return Csi(in, expired, events);
  if (first == kEscape && in.size() > 1 && in[1] == 'O') return Ss3(in, expired, events);
  if (first == kEscape) return EscapeAndKey(in, expired, events);
  if (first >= 0x80) return Utf8(in, expired, events);
  return Byte(in, events);
}

InputDecoder::Step InputDecoder::Discard(std::string_view in) {
  size_t length = 0;
  while (length < in.size() && IsParameterOrIntermediate(static_cast<unsigned char>(in[length]))) ++length;
  if (length == in.size()) return {Answer::Complete, length};
  discarding_ = false;
  // The final byte goes with the sequence; any other byte starts afresh.
  if (IsFinal(static_cast<unsigned char>(in[length]))) ++length;
  return {Answer::Complete, length};
}

InputDecoder::Step InputDecoder::EntryKey(std::string_view in, bool expired, std::vector<InputEvent>& events) const {
  if (!firstBytes_.test(static_cast<unsigned char>(in[0]))) return {};
  // The longest of the entry's keys that the input starts with, unless a longer one may still come.
  const Key* whole = nullptr;
  bool longer = false;
  for (const Key& key : keys_) {
    if (key.bytes.size() > in.size()) {
      longer = longer || key.bytes.starts_with(in);
    } else if (in.starts_with(key.bytes) && (whole == nullptr || key.bytes.size() > whole->bytes.size())) {
      whole = &key;
    }
  }
  if (longer && !expired) return {Answer::Partial, 0};
  if (whole == nullptr) return {};
  events.push_back(InputEvent::Key(whole->text));
  return {Answer::Complete, whole->bytes.size()};
}

InputDecoder::Step InputDecoder::Csi(std::string_view in, bool expired, std::vector<InputEvent>& events) {
  const Step partial = expired ? Step{Answer::Complete, in.size()} : Step{Answer::Partial, 0};
  // The Linux console's F1 to F5: a second '[' and a letter.
  if (in.size() > 2 && in[2] == '[') {
    if (in.size() == 3) return partial;
    const char letter = in[3];
    if (!IsFinal(static_cast<unsigned char>(letter))) return {Answer::Complete, 3};
    if (letter >= 'A' && letter <= 'E') PushKey(KeyText(FunctionKey(letter - 'A' + 1), 1), events);
    return {Answer::Complete, 4};
  }
  size_t end = 2;
  while (end < in.size() && IsParameterOrIntermediate(static_cast<unsigned char>(in[end]))) {
    if (++end > kLongestSequence) {
      discarding_ = true;
      return {Answer::Complete, end};
    }
  }
  if (end == in.size()) return partial;
  const char final = in[end];
  // Broken off by a byte that cannot be part of it: what came of it goes, the byte starts afresh.
  if (!IsFinal(static_cast<unsigned char>(final))) return {Answer::Complete, end};
  const std::string_view parameters = in.substr(2, end - 2);
  if (parameters.empty() && final == 'M') {
    // The X10 mouse report: three bytes follow.
    if (in.size() < end + 4) return partial;
    X10Report(in.substr(end + 1, 3), events);
    return {Answer::Complete, end + 4};
  }
  if (parameters.starts_with('<')) {
    if (final == 'M' || final == 'm') SgrReport(parameters.substr(1), final == 'm', events);
    return {Answer::Complete, end + 1};
  }
  std::array<int, 2> numbers{};
  const std::optional<size_t> count = IsDigitsAndSemicolons(parameters) ? Fields(parameters, numbers) : std::nullopt;
  if (count) {
    const int modifier = *count > 1 && numbers[1] >= 0 ? numbers[1] : 1;
    // The letter keys carry 1 before their modifier, or nothing.
    const std::optional<PcKey> key = final == '~'      ? TildeKey(numbers[0])
                                     : numbers[0] <= 1 ? LetterKey(final)
                                                       : std::nullopt;
    if (key) PushKey(KeyText(*key, modifier), events);
  }
  return {Answer::Complete, end + 1};
}

InputDecoder::Step InputDecoder::Ss3(std::string_view in, bool expired, std::vector<InputEvent>& events) const {
  size_t end = 2;
  while (end < in.size() && IsDigitsAndSemicolons(in.substr(end, 1))) {
    // No key has that many: it is dropped, and what follows read afresh.
    if (++end > kLongestSequence) return {Answer::Complete, end};
  }
  if (end == in.size()) return expired ? Step{Answer::Complete, end} : Step{Answer::Partial, 0};
  const char final = in[end];
  if (!IsFinal(static_cast<unsigned char>(final))) return {Answer::Complete, end};
  // The keypad's Enter.
  if (final == 'M') {
    events.push_back(InputEvent::Key("\r"));
    return {Answer::Complete, end + 1};
  }
  // The modifier alone ("ESC O 2 P") or after 1 ("ESC O 1 ; 2 P").
  std::array<int, 2> numbers{};
  const std::optional<size_t> count = Fields(in.substr(2, end - 2), numbers);
  const std::optional<PcKey> key = LetterKey(final);
  if (count && key && (*count == 1 || numbers[0] <= 1)) {
    const int modifier = numbers[*count - 1];
    PushKey(KeyText(*key, modifier >= 0 ? modifier : 1), events);
  }
  return {Answer::Complete, end + 1};
}

InputDecoder::Step InputDecoder::EscapeAndKey(std::string_view in, bool expired, std::vector<InputEvent>& events) {
  if (in.size() == 1) {
    if (!expired) return {Answer::Partial, 0};
    events.push_back(InputEvent::Key("\x1b"));
    return {Answer::Complete, 1};
  }
  const auto next = static_cast<unsigned char>(in[1]);
  // Escape, then a key of its own: another Escape, a control, a character beyond ASCII.
  if (next < 0x20 || next >= 0x7f) {
    events.push_back(InputEvent::Key("\x1b"));
    return {Answer::Complete, 1};
  }
  if (const std::optional<uint8_t> code = AltCode(next)) events.push_back(InputEvent::Key(Extended(*code)));
  return {Answer::Complete, 2};
}

InputDecoder::Step InputDecoder::Utf8(std::string_view in, bool expired, std::vector<InputEvent>& events) {
  const auto lead = static_cast<unsigned char>(in[0]);
  const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                        : lead >= 0xe0 && lead <= 0xef ? 3
                        : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                       : 1;
  // A byte that starts no character goes alone.
  if (length == 1) return {Answer::Complete, 1};
  auto codePoint = static_cast<char32_t>(lead & (0x7f >> length));
  for (size_t i = 1; i < length; ++i) {
    if (i == in.size()) return expired ? Step{Answer::Complete, i} : Step{Answer::Partial, 0};
    const auto byte = static_cast<unsigned char>(in[i]);
    if (byte < 0x80 || byte > 0xbf) return {Answer::Complete, i};
    codePoint = (codePoint << 6) | (byte & 0x3f);
  }
  if (const std::optional<uint8_t> byte = Cp437ByteForTyped(codePoint)) {
    events.push_back(InputEvent::Key(std::string(1, static_cast<char>(*byte))));
  }
  return {Answer::Complete, length};
}

InputDecoder::Step InputDecoder::Byte(std::string_view in, std::vector<InputEvent>& events) {
  const char byte = in[0];
  if (byte == '\r' || byte == '\n') {
    events.push_back(InputEvent::Key("\r"));
  } else if (byte == '\b' || byte == '\x7f') {
    events.push_back(InputEvent::Key("\b"));
  } else if (byte != '\0') {
    // Code 0 alone would read as the start of an extended key.
    events.push_back(InputEvent::Key(std::string(1, byte)));
  }
  return {Answer::Complete, 1};
}

void InputDecoder::SgrReport(std::string_view fields, bool released, std::vector<InputEvent>& events) {
  std::array<int, 3> numbers{};
  if (Fields(fields, numbers) != 3 || numbers[1] < 1 || numbers[2] < 1) return;
  const int button = numbers[0];
  // The tablet has no wheel and no buttons beyond three.
  if (button > 0xff || (button & (64 | 128)) != 0) return;
  Report(numbers[1], numbers[2], button & 3, (button & 32) != 0, released, events);
}

void InputDecoder::X10Report(std::string_view bytes, std::vector<InputEvent>& events) {
  // Each byte is its value plus 32.
  const int button = static_cast<unsigned char>(bytes[0]) - 32;
  const int column = static_cast<unsigned char>(bytes[1]) - 32;
  const int row = static_cast<unsigned char>(bytes[2]) - 32;
  if (button < 0 || column < 1 || row < 1 || (button & (64 | 128)) != 0) return;
  const bool motion = (button & 32) != 0;
  // The form says only that a button went up, not which.
  Report(column, row, button & 3, motion, !motion && (button & 3) == 3, events);
}

void InputDecoder::Report(int column, int row, int button, bool motion, bool released,
                          std::vector<InputEvent>& events) {
  TabletButton pressed = TabletButton::None;
  if (button == 3) {
    // A press of no button is no report; motion without a button says none is down.
    if (!motion && !released) return;
    down_.fill(false);
  } else if (released) {
    down_[static_cast<size_t>(button)] = false;
  } else {
    bool& down = down_[static_cast<size_t>(button)];
    // A report with the button already down is a drag. The middle button counts as the right
    // one: the tablet has two.
    if (!motion && !down) pressed = button == 0 ? TabletButton::One : TabletButton::Two;
    down = true;
  }
  const TabletButton held = down_[0]               ? TabletButton::One
                            : down_[1] || down_[2] ? TabletButton::Two
                                                   : TabletButton::None;
  const int16_t x = TabletXForCell(std::clamp(column - 1, 0, kScreenColumns - 1), countsPerCell_);
  const int16_t y = TabletYForCell(std::clamp(row - 1, 0, kScreenRows - 1), countsPerCell_);
  events.push_back(InputEvent::Tablet(x, y, pressed, held));
}

}  // namespace xq
