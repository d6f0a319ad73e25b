#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::acl {

// A compiled glob over window labels, web-view labels and URLs.
// Syntax: "*" matches any run of bytes (including "/"), "?" exactly one byte,
// "[abc]", "[a-z]" and "[!abc]" one byte of (or not of) a class, "\x" the byte x itself.
// Everything else matches itself, byte for byte.
class GlobPattern {
 public:
  // `compile a window-label pattern` (and any other glob): nullopt when the text is not a
  // valid pattern (an unclosed "[" or a trailing "\").
  static std::optional<GlobPattern> compile(std::string_view text);

  bool matches(std::string_view subject) const;
  const std::string& text() const { return text_; }

  friend bool operator==(const GlobPattern& a, const GlobPattern& b) { return a.text_ == b.text_; }

 private:
  struct Token {
    enum class Kind { Literal, AnyOne, AnyRun, Class } kind;
    char literal = 0;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;  // inclusive byte ranges of a class
  };

  bool token_matches(const Token& token, char c) const;

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace tv::acl
