/*
 * Turns image file bytes into an OLE picture held for the object's life, and draws it into a
 * device context. A constructor that returns guarantees a non-null picture_, which Draw and the
 * destructor use unchecked.
 */
#include "framework/win32/Picture.h"

#include <algorithm>

#include "platform/Error.h"

namespace velthane::win32 {

Picture::Picture(std::string_view bytes, const std::string& name) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* locked = memory ? ::GlobalLock(memory) : nullptr;
  if (!locked && memory) ::GlobalFree(memory);
  if (locked) {
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(locked));
    ::GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, whose last Release frees it; only when no stream
    // was made is it freed by hand.
    if (SUCCEEDED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
      ::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                       reinterpret_cast<void**>(&picture_));
      stream->Release();
    } else {
      ::GlobalFree(memory);
    }
  }
  // Every failure above ends here, because picture_ stays null unless the decoding succeeded. The
  // destructor does not run after this throw.
  if (!picture_) throw Error("the picture " + name + " cannot be decoded");
}

void Picture::Draw(HDC dc, int width, int height) const {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture_->get_Width(&w);
  picture_->get_Height(&h);
  OLE_HANDLE handle = 0;
  BITMAP own{};
  HBITMAP bitmap =
      SUCCEEDED(picture_->get_Handle(&handle)) ? reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)) : nullptr;
  if (!bitmap || !::GetObjectW(bitmap, sizeof own, &own) || (own.bmWidth == width && own.bmHeight == height)) {
    // Also the path for a picture that is no bitmap. HIMETRIC heights grow upwards, hence the
    // source starting at h with height -h.
    picture_->Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
    return;
  }
  HDC memory = ::CreateCompatibleDC(dc);
  // The picture still owns this bitmap, so it is deselected below and not deleted.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::SetStretchBltMode(dc, HALFTONE);
  ::SetBrushOrgEx(dc, 0, 0, nullptr);
  ::StretchBlt(dc, 0, 0, width, height, memory, 0, 0, own.bmWidth, own.bmHeight, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

}  // namespace velthane::win32
