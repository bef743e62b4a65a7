#include "search/Vdf.h"

#include "text/TextLines.h"

namespace velthane {
namespace {

// No Steam file nests more than a few levels; a text that does is not one,
// and stopping there keeps the tree's depth (and its destruction) bounded.
constexpr std::size_t kMaxDepth = 32;

enum class Kind { Text, Open, Close, End };

struct Token {
  Kind kind;
  std::string text;
};

class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  Token Next() {
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size()) return {Kind::End, {}};
      const char c = text_[pos_];
      if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        SkipTo('\n');
      } else if (c == '[') {
        SkipTo(']');  // a condition such as [$WIN32]
      } else if (c == '{' || c == '}') {
        ++pos_;
        return {c == '{' ? Kind::Open : Kind::Close, {}};
      } else if (c == '"') {
        return {Kind::Text, Quoted()};
      } else {
        return {Kind::Text, Bare()};
      }
    }
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
  }

  void SkipTo(char last) {
    const auto at = text_.find(last, pos_);
    pos_ = at == std::string_view::npos ? text_.size() : at + 1;
  }

  std::string Quoted() {
    std::string out;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c == '\\' && pos_ + 1 < text_.size()) {
        c = text_[++pos_];
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
      }
      out += c;
    }
    return out;
  }

  std::string Bare() {
    const std::size_t begin = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (static_cast<unsigned char>(c) <= ' ' || c == '{' || c == '}' || c == '"') break;
      ++pos_;
    }
    return std::string(text_.substr(begin, pos_ - begin));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

const VdfNode* VdfNode::Find(std::string_view name) const {
  for (const VdfNode& child : children)
    if (text::SameName(child.key, name)) return &child;
  return nullptr;
}

std::optional<std::string_view> VdfNode::Text(std::string_view name) const {
  const VdfNode* child = Find(name);
  if (!child || child->object) return std::nullopt;
  return child->text;
}

VdfNode ParseVdf(std::string_view text) {
  VdfNode root;
  root.object = true;
  // The open objects, innermost last; children are only ever added to the
  // last one, so the pointers into the tree stay valid.
  std::vector<VdfNode*> open{&root};
  Tokens tokens(text);
  std::optional<std::string> key;  // a key still waiting for its text or object
  for (;;) {
    Token token = tokens.Next();
    switch (token.kind) {
      case Kind::End:
        return root;
      case Kind::Text:
        if (!key) {
          key = std::move(token.text);
        } else {
          open.back()->children.push_back({std::move(*key), std::move(token.text), {}, false});
          key.reset();
        }
        break;
      case Kind::Open: {
        if (open.size() > kMaxDepth) return root;
        VdfNode& child = open.back()->children.emplace_back();
        child.key = key.value_or(std::string());
        child.object = true;
        key.reset();
        open.push_back(&child);
        break;
      }
      case Kind::Close:
        key.reset();
        if (open.size() > 1) open.pop_back();
        break;
    }
  }
}

}  // namespace velthane
