/*
 * Paints a panel in one pass: background in the form's colour, then up to two one-pixel bevels,
 * then the caption in what is left. A single rectangle carries the state, as each bevel drawn and
 * then the caption margin shrink it, so the order of the steps matters. Colours pass through
 * SystemColourIndex, which the window code also uses to erase the form, so panel and form match.
 */
#include "framework/win32/Painting.h"

#include <cstdlib>
#include <string>

#include "framework/Dialogs.h"
#include "framework/win32/Screen.h"
#include "platform/Utf16.h"

namespace velthane::win32 {

using platform::Widen;

int SystemColourIndex(TColor colour) {
  switch (colour) {
    case TColor::clBtnFace:
      return COLOR_BTNFACE;
    case TColor::clWindowText:
      return COLOR_WINDOWTEXT;
    case TColor::clBtnHighlight:
      return COLOR_BTNHIGHLIGHT;
    case TColor::clBtnShadow:
      return COLOR_BTNSHADOW;
  }
  return COLOR_BTNFACE;
}

// The panel's window procedure reports WM_ERASEBKGND as handled without drawing, so the fill here
// is the only thing that clears the old content.
void PaintPanel(HWND hwnd, const TPanel& panel, const TForm& form, HFONT font) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd, &paint);
  RECT rect;
  ::GetClientRect(hwnd, &rect);
  ::FillRect(dc, &rect, ::GetSysColorBrush(SystemColourIndex(form.Color)));
  // Outer bevel at the edge, inner bevel just inside it, a pixel each.
  for (const TBevelCut bevel : {panel.BevelOuter, panel.BevelInner}) {
    // A bevel that is absent takes no room: with one of the two set, the rectangle shrinks by one
    // pixel, not two.
    if (bevel == TBevelCut::bvNone) continue;
    const bool raised = bevel == TBevelCut::bvRaised;
    HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(SystemColourIndex(TColor::clBtnHighlight)));
    HPEN dark = ::CreatePen(PS_SOLID, 1, ::GetSysColor(SystemColourIndex(TColor::clBtnShadow)));
    // LineTo leaves out its end point. In a 100 by 50 panel the first pen runs from (0,49) up to
    // (0,0) and right to (98,0); the second starts at (99,0), goes down to (99,49) and left
    // towards x = -1, so that x = 0 is still drawn.
    HGDIOBJ old = ::SelectObject(dc, raised ? light : dark);
    ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    ::LineTo(dc, rect.left, rect.top);
    ::LineTo(dc, rect.right - 1, rect.top);
    ::SelectObject(dc, raised ? dark : light);
    ::LineTo(dc, rect.right - 1, rect.bottom - 1);
    ::LineTo(dc, rect.left - 1, rect.bottom - 1);
    ::SelectObject(dc, old);
    ::DeleteObject(light);
    ::DeleteObject(dark);
    ::InflateRect(&rect, -1, -1);
  }
  if (!panel.Caption.empty()) {
    const int margin = Scaled(kCaptionMargin, DpiOf(hwnd));
    ::InflateRect(&rect, -margin, 0);
    UINT align = DT_CENTER;
    switch (panel.Alignment) {
      case TAlignment::taLeftJustify:
        align = DT_LEFT;
        break;
      case TAlignment::taCenter:
        break;
      case TAlignment::taRightJustify:
        align = DT_RIGHT;
        break;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(SystemColourIndex(form.FontColor)));
    UINT cut = 0;
    switch (panel.EllipsisPosition) {
      case TEllipsisPosition::epNone:
        break;
      case TEllipsisPosition::epPathEllipsis:
        cut = DT_PATH_ELLIPSIS;
        break;
      case TEllipsisPosition::epEndEllipsis:
        cut = DT_END_ELLIPSIS;
        break;
    }
    std::wstring caption = Widen(panel.Caption);
    // A text to be shown whole (no ellipsis) that the scaled font makes a
    // little too wide (glyphs do not grow exactly with the screen's scale)
    // is drawn a pixel smaller at a time until it fits.
    HFONT fitted = nullptr;
    // Measuring uses whatever font is selected in dc, so each smaller font must be selected before
    // the next test. The loop ends once the text fits, the height reaches kSmallestFontPixels, or
    // no font can be made.
    if (!cut) {
      LOGFONTW smaller{};
      SIZE extent{};
      ::GetObjectW(font, sizeof smaller, &smaller);
      while (::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent) &&
             extent.cx > rect.right - rect.left && std::abs(smaller.lfHeight) > kSmallestFontPixels) {
        // lfHeight may be negative (character height) or positive (cell height); either way it
        // moves one towards zero, -13 to -12 for instance.
        smaller.lfHeight += smaller.lfHeight < 0 ? 1 : -1;
        HFONT next = ::CreateFontIndirectW(&smaller);
        if (!next) break;
        ::SelectObject(dc, next);
        // Deleted only now that its successor is selected, since a font still in a DC must not be
        // deleted. The caller's font is never put in `fitted`, so it survives.
        if (fitted) ::DeleteObject(fitted);
        fitted = next;
      }
    }
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                align | cut | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    if (fitted) ::DeleteObject(fitted);
  }
  ::EndPaint(hwnd, &paint);
}

}  // namespace velthane::win32
