/*
 * Brings text to NFC by way of UTF-16, the form both system normalisers work on: the UTF-32 input
 * is encoded, normalised into a buffer that grows when it proves too small, and decoded back. The
 * build picks one of three bodies for the same function, and the last only reports that there is
 * no normaliser.
 */
#include "platform/normal_form.h"

#ifdef _WIN32
#include <windows.h>
#elif PARVELL_HAVE_ICU
#include <unicode/unorm2.h>
#include <unicode/utypes.h>
#endif

#include <cstdint>

namespace parvell::platform {

namespace {

[[maybe_unused]] std::u16string utf16Of(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Replaced before the split below, whose arithmetic holds only up to U+10FFFF.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

[[maybe_unused]] std::u32string utf32Of(const char16_t* text, std::size_t n) {
  std::u32string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    // A high surrogate at the very end has no partner to read, hence the bound on i + 1; any
    // unpaired half becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else {
      out += (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
    }
  }
  return out;
}

}  // namespace

#ifdef _WIN32

bool normalFormC(std::u32string_view text, std::u32string& out) {
  const std::u16string in = utf16Of(text);
  if (in.empty()) {
    out.clear();
    return true;
  }
  const auto* source = reinterpret_cast<LPCWSTR>(in.data());
  const int length = static_cast<int>(in.size());
  // The size NormalizeString asks for is an estimate: grown while it says the room is short.
  int room = NormalizeString(NormalizationC, source, length, nullptr, 0);
  std::u16string result;
  for (int tries = 0; room > 0 && tries < 8; ++tries) {
    result.assign(static_cast<std::size_t>(room), u'\0');
    const int n = NormalizeString(NormalizationC, source, length, reinterpret_cast<LPWSTR>(result.data()), room);
    if (n > 0) {
      out = utf32Of(result.data(), static_cast<std::size_t>(n));
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    // A negative result is the new estimate with its sign turned; a plain 0 gives none, so the
    // room doubles.
    room = n < 0 ? -n : room * 2;
  }
  // A text Windows cannot normalise stays as it was rather than be lost.
  out = utf32Of(in.data(), in.size());
  return true;
}

#elif PARVELL_HAVE_ICU

bool normalFormC(std::u32string_view text, std::u32string& out) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return false;
  const std::u16string in = utf16Of(text);
  // NFC is seldom longer than its text; what ICU asks for when it is.
  std::u16string result(in.size() + 16, u'\0');
  const auto length = static_cast<int32_t>(in.size());
  int32_t n = unorm2_normalize(nfc, in.data(), length, result.data(), static_cast<int32_t>(result.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // ICU calls return at once on a failing status, so it is cleared before the second try; n now
    // holds the full length needed.
    status = U_ZERO_ERROR;
    result.assign(static_cast<std::size_t>(n), u'\0');
    n = unorm2_normalize(nfc, in.data(), length, result.data(), n, &status);
  }
  // Tested before out is assigned, so a failure leaves the caller's string untouched.
  if (U_FAILURE(status)) return false;
  out = utf32Of(result.data(), static_cast<std::size_t>(n));
  return true;
}

#else

bool normalFormC(std::u32string_view, std::u32string&) { return false; }

#endif

}  // namespace parvell::platform
