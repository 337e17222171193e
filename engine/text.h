// Texts of the engine: at most 255 bytes, held in place like the strings of the data files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A text of 0 to 255 bytes in a fixed buffer. Every operation whose result would be longer
// keeps the first 255 bytes.
class Text {
 public:
  static constexpr std::size_t kCapacity = 255;

  Text() = default;
  Text(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely
  Text(const char* text) { Assign(text); }        // NOLINT

  void Assign(std::string_view text) {
    size_ = static_cast<std::uint8_t>(text.size() < kCapacity ? text.size() : kCapacity);
    for (std::size_t i = 0; i < size_; ++i) {
      bytes_[i] = text[i];
    }
  }
  void Append(std::string_view text) {
    for (char c : text) {
      if (size_ == kCapacity) {
        return;
      }
      bytes_[size_++] = c;
    }
  }
  void Append(char c) {
    if (size_ < kCapacity) {
      bytes_[size_++] = c;
    }
  }
  // Removes the first `count` bytes (all of them when count is larger).
  void EraseFront(std::size_t count) {
    if (count >= size_) {
      size_ = 0;
      return;
    }
    for (std::size_t i = count; i < size_; ++i) {
      bytes_[i - count] = bytes_[i];
    }
    size_ = static_cast<std::uint8_t>(size_ - count);
  }
  void PopBack() {
    if (size_ > 0) {
      --size_;
    }
  }
  void Clear() { size_ = 0; }

  std::string_view View() const { return {bytes_.data(), size_}; }
  operator std::string_view() const { return View(); }  // NOLINT
  std::string Str() const { return std::string(View()); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char& operator[](std::size_t i) { return bytes_[i]; }

  friend bool operator==(const Text& a, const Text& b) { return a.View() == b.View(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const Text& a, const char* b) { return a.View() == std::string_view(b); }

 private:
  std::array<char, kCapacity> bytes_{};
  std::uint8_t size_ = 0;
};

}  // namespace engine
