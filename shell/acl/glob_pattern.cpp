/*
 * compile turns glob text into tokens once, failing on a trailing backslash, an unclosed class or
 * a reversed range. matches then walks the subject and the tokens together, keeping only the
 * latest "*" as the point to retry from. Equality compares the source text only.
 */
#include "shell/acl/glob_pattern.hpp"

namespace tv::acl {

std::optional<GlobPattern> GlobPattern::compile(std::string_view text) {
  GlobPattern pattern;
  pattern.text_ = std::string(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    Token token{};
    if (c == '*') {
      // "**" means the same as "*"; collapsing keeps matching linear.
      if (!pattern.tokens_.empty() && pattern.tokens_.back().kind == Token::Kind::AnyRun) continue;
      token.kind = Token::Kind::AnyRun;
    } else if (c == '?') {
      token.kind = Token::Kind::AnyOne;
    } else if (c == '\\') {
      if (i + 1 == text.size()) return std::nullopt;
      token.kind = Token::Kind::Literal;
      token.literal = text[++i];
    } else if (c == '[') {
      // Class members are single bytes or "x-y" ranges. A "-" that is last or followed by "]" is a
      // plain member, so "[a-]" holds "a" and "-". "[!]" is unclosed because its "]" counts as a
      // member.
      std::size_t j = i + 1;
      token.kind = Token::Kind::Class;
      if (j < text.size() && text[j] == '!') {
        token.negated = true;
        ++j;
      }
      // A "]" right after the opening (or after "!") belongs to the class.
      bool first = true;
      while (j < text.size() && (text[j] != ']' || first)) {
        char low = text[j];
        char high = low;
        if (j + 2 < text.size() && text[j + 1] == '-' && text[j + 2] != ']') {
          high = text[j + 2];
          j += 2;
        }
        if (low > high) return std::nullopt;
        token.ranges.emplace_back(low, high);
        ++j;
        first = false;
      }
      if (j >= text.size()) return std::nullopt;
      i = j;
    } else {
      token.kind = Token::Kind::Literal;
      token.literal = c;
    }
    pattern.tokens_.push_back(std::move(token));
  }
  return pattern;
}

bool GlobPattern::token_matches(const Token& token, char c) const {
  switch (token.kind) {
    case Token::Kind::Literal:
      return token.literal == c;
    case Token::Kind::AnyOne:
      return true;
    case Token::Kind::Class: {
      bool in_class = false;
      for (const auto& [low, high] : token.ranges) {
        if (c >= low && c <= high) {
          in_class = true;
          break;
        }
      }
      // Inequality flips the result for a negated class.
      return in_class != token.negated;
    }
    // matches handles AnyRun before it ever calls this, so that case falls through to false.
    case Token::Kind::AnyRun:
      break;
  }
  return false;
}

bool GlobPattern::matches(std::string_view subject) const {
  // Greedy matching with one backtrack point: the last "*" seen.
  std::size_t t = 0;
  std::size_t s = 0;
  std::size_t star_token = tokens_.size();
  std::size_t star_subject = 0;
  while (s < subject.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
      star_token = t++;
      star_subject = s;
    } else if (t < tokens_.size() && token_matches(tokens_[t], subject[s])) {
      ++t;
      ++s;
    } else if (star_token != tokens_.size()) {
      t = star_token + 1;
      s = ++star_subject;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) ++t;
  // Trailing stars may match nothing, and an empty pattern matches only the empty subject.
  return t == tokens_.size();
}

}  // namespace tv::acl
