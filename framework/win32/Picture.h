#pragma once
// A picture decoded by OLE from its file bytes (JPEG here), as Windows itself
// provides it; no codec of ours.

#include <ole2.h>
#include <olectl.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace velthane::win32 {

class Picture {
 public:
  // Throws when the bytes cannot be decoded.
  Picture(std::string_view bytes, const std::string& name);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() { picture_->Release(); }

  // Drawn at its own size, or at another one averaged from its pixels (a
  // larger picture made smaller for a screen between two sizes).
  void Draw(HDC dc, int width, int height) const;

 private:
  IPicture* picture_ = nullptr;
};

}  // namespace velthane::win32
