/*
 * Implements both string widths over one raw buffer of m_allocated characters, of which m_used
 * hold the text and its terminator. Constructors start from the shared zero (NoBuffer) and then
 * assign or append, so every real buffer comes from assignText, appendText or reallocate.
 * adoptBuffer swaps a buffer in and frees the old one only when it was owned. Width conversion
 * goes through convertChar, numbers are formatted in small stack buffers and appended, and the
 * searches and trim are limited to one width by requires clauses.
 */
#include "engine/core/String.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Raw storage with no constructors run. Every buffer made here is released with ::operator delete,
// in the destructor, adoptBuffer or appendText.
template <typename Char>
Char* allocateChars(uint32_t count) {
    return static_cast<Char*>(::operator new(sizeof(Char) * size_t(count)));
}

// One terminator per width, shared by every string without a buffer. Such strings have m_allocated
// 0, which keeps them from freeing it or writing to it.
template <typename Char>
Char* sharedZero() {
    static Char zero = 0;
    return &zero;
}

// Counts up to the terminator without a null check; the callers test for null first.
template <typename Char>
uint32_t textLength(const Char* text) {
    uint32_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// A byte becomes a code unit through signed char, so 0xE9 becomes 0xFFE9. A code unit becomes a
// byte by keeping its low eight bits, so 0x20AC becomes 0xAC.
template <typename To, typename From>
To convertChar(From ch) {
    if constexpr (std::is_same_v<To, From>)
        return ch;
    else if constexpr (std::is_same_v<To, char16_t>)
        return To(static_cast<signed char>(ch));
    else
        return To(ch & 0xFF);
}

template <typename To, typename From>
void copyChars(To* to, const From* from, uint32_t count) {
    if constexpr (std::is_same_v<To, From>) {
        // memmove rather than memcpy, because assignText may copy a text that lies inside the
        // destination buffer.
        std::memmove(to, from, sizeof(To) * size_t(count));
    } else {
        for (uint32_t i = 0; i < count; ++i)
            to[i] = convertChar<To>(from[i]);
    }
}

// Digits right to left into a 16-character work buffer; answers the first used position.
uint32_t formatUnsigned(char (&work)[16], unsigned value) {
    // For 305, this writes '5' at 15, '0' at 14 and '3' at 13, then answers 13. The do loop writes
    // a single '0' for zero, and the largest unsigned takes ten places, leaving room for a sign.
    uint32_t first = sizeof(work);
    do {
        work[--first] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return first;
}

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

} // namespace

template <typename Char>
CStringBase<Char>::CStringBase(NoBuffer)
    : m_buffer(sharedZero<Char>()), m_allocated(0), m_used(1) {}

template <typename Char>
CStringBase<Char>::CStringBase() : m_buffer(allocateChars<Char>(1)), m_allocated(1), m_used(1) {
    m_buffer[0] = 0;
}

template <typename Char>
CStringBase<Char>::CStringBase(const Char* text) : CStringBase(NoBuffer{}) {
    *this = text;
}

template <typename Char>
CStringBase<Char>::CStringBase(const Other* text) : CStringBase(NoBuffer{}) {
    *this = text;
}

template <typename Char>
CStringBase<Char>::CStringBase(const CStringBase& other) : CStringBase(NoBuffer{}) {
    *this = other;
}

template <typename Char>
CStringBase<Char>::CStringBase(CStringBase&& other) noexcept : CStringBase(NoBuffer{}) {
    *this = static_cast<CStringBase&&>(other);
}

template <typename Char>
CStringBase<Char>::CStringBase(int value) : CStringBase(NoBuffer{}) {
    char work[16];
    // Negating in unsigned arithmetic keeps the most negative int: its magnitude 2147483648 fits
    // in unsigned, where -value would overflow int.
    const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    uint32_t first = formatUnsigned(work, magnitude);
    if (value < 0)
        work[--first] = '-';
    appendText(work + first, uint32_t(sizeof(work)) - first);
}

template <typename Char>
CStringBase<Char>::CStringBase(unsigned value) : CStringBase(NoBuffer{}) {
    char work[16];
    const uint32_t first = formatUnsigned(work, value);
    appendText(work + first, uint32_t(sizeof(work)) - first);
}

template <typename Char>
CStringBase<Char>::CStringBase(float value) : CStringBase(NoBuffer{}) {
    // to_chars never looks at the locale, unlike the printf family.
    char work[256];
    // One place in the buffer is held back; when to_chars fails, the string stays empty.
    const std::to_chars_result result =
        std::to_chars(work, work + sizeof(work) - 1, value, std::chars_format::fixed, 6);
    appendText(work, result.ec == std::errc() ? uint32_t(result.ptr - work) : 0);
}

template <typename Char>
CStringBase<Char>::~CStringBase() {
    if (m_allocated != 0)
        ::operator delete(m_buffer);
}

template <typename Char>
void CStringBase<Char>::adoptBuffer(Char* buffer, uint32_t allocated) {
    // Reusing the current buffer keeps m_allocated as it was, so assigning into a large buffer
    // keeps its capacity.
    if (buffer == m_buffer)
        return;
    if (m_allocated != 0)
        ::operator delete(m_buffer);
    m_buffer = buffer;
    m_allocated = allocated;
}

template <typename Char>
template <typename From>
void CStringBase<Char>::assignText(const From* text, uint32_t count) {
    // Assigning a string its own full text, as in s = s.c_str(), changes nothing.
    if constexpr (std::is_same_v<From, Char>) {
        // Only a buffer of its own: a string without one gets one when it is assigned.
        if (text == m_buffer && count == m_used - 1 && m_allocated != 0)
            return;
    }
    // A buffer of 4 holding "abc" takes a 3-character text in place, but a 4-character text needs
    // 5 places and gets a new buffer. The shared zero has m_allocated 0 and always gets a new
    // buffer, even for an empty text.
    const uint32_t used = count + 1;
    // Compared with count rather than used so that no wrapped size can select the shared zero.
    Char* buffer = m_allocated <= count ? allocateChars<Char>(used) : m_buffer;
    // A text inside our own buffer fits in it, so it is copied in place.
    if (count != 0)
        copyChars(buffer, text, count);
    buffer[count] = 0;
    // Frees the old buffer only when a new one was made; only then does m_allocated change.
    adoptBuffer(buffer, used);
    m_used = used;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::operator=(const Char* text) {
    assignText(text, text != nullptr ? textLength(text) : 0);
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::operator=(const Other* text) {
    assignText(text, text != nullptr ? textLength(text) : 0);
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::assign(const Char* text, uint32_t count) {
    assignText(text, text != nullptr ? count : 0);
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::operator=(const CStringBase& other) {
    assignText(other.m_buffer, other.m_used - 1);
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::operator=(CStringBase&& other) noexcept {
    // Swapping instead of stealing leaves other with this string's old buffer, which its
    // destructor frees. Because the move constructor starts from the shared zero, a moved-from
    // string has no buffer.
    if (this == &other)
        return *this;
    Char* buffer = m_buffer;
    const uint32_t allocated = m_allocated;
    const uint32_t used = m_used;
    m_buffer = other.m_buffer;
    m_allocated = other.m_allocated;
    m_used = other.m_used;
    other.m_buffer = buffer;
    other.m_allocated = allocated;
    other.m_used = used;
    return *this;
}

template <typename Char>
template <typename From>
void CStringBase<Char>::appendText(const From* text, uint32_t count) {
    // A string with 8 places and 5 used that appends 6 characters needs 11, so it grows to 16. The
    // clamp keeps the size at least the need and within 32 bits.
    const uint32_t used = m_used + count;
    Char* old = nullptr;
    if (m_allocated < used) {
        // Doubling keeps a run of appends linear; a string without a buffer gets the exact size.
        const uint32_t allocated =
            uint32_t(std::clamp<uint64_t>(uint64_t(m_allocated) * 2, used, UINT32_MAX));
        Char* buffer = allocateChars<Char>(allocated);
        // Only the text is copied; the terminator is rewritten after the append.
        std::memcpy(buffer, m_buffer, sizeof(Char) * size_t(m_used - 1));
        if (m_allocated != 0)
            old = m_buffer;
        m_buffer = buffer;
        m_allocated = allocated;
    }
    // The text may lie in the old buffer, which lives until the copy is done.
    Char* end = m_buffer + m_used - 1;
    for (uint32_t i = 0; i < count; ++i)
        end[i] = convertChar<Char>(text[i]);
    end[count] = 0;
    m_used = used;
    if (old != nullptr)
        ::operator delete(old);
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::append(const Other* text) {
    if (text != nullptr)
        appendText(text, textLength(text));
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::append(int value) {
    append(CStringBase(value));
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::append(unsigned value) {
    append(CStringBase(value));
    return *this;
}

template <typename Char>
CStringBase<Char>& CStringBase<Char>::append(float value) {
    append(CStringBase(value));
    return *this;
}

template <typename Char>
template <typename From>
CStringBase<Char> CStringBase<Char>::joined(const From* text, uint32_t count) const {
    // One buffer of the exact size: sums are mostly kept as they are, not appended to.
    CStringBase result(NoBuffer{});
    // "ab" joined with 3 characters reserves 6 places, so assignText reuses that buffer and
    // appendText never grows it.
    result.reallocate(m_used + count);
    result.assignText(m_buffer, m_used - 1);
    if (count != 0)
        result.appendText(text, count);
    return result;
}

template <typename Char>
CStringBase<Char> CStringBase<Char>::operator+(const CStringBase& right) const {
    return joined(right.m_buffer, right.m_used - 1);
}

template <typename Char>
CStringBase<Char> CStringBase<Char>::operator+(const Char* right) const {
    return joined(right, right != nullptr ? textLength(right) : 0);
}

template <typename Char>
CStringBase<Char> CStringBase<Char>::operator+(const Other* right) const {
    return joined(right, right != nullptr ? textLength(right) : 0);
}

template <typename Char>
bool CStringBase<Char>::operator==(const CStringBase& other) const {
    // Equal used values mean equal lengths, so the walk stops at the shared terminator position or
    // at the first difference.
    if (m_used != other.m_used)
        return false;
    for (uint32_t i = 0;; ++i) {
        if (m_buffer[i] != other.m_buffer[i])
            return false;
        if (m_buffer[i] == 0)
            return true;
    }
}

template <typename Char>
bool CStringBase<Char>::operator==(const Char* text) const {
    // The walk stops at the first difference or at the text's terminator. A text longer than the
    // string differs at the string's terminator.
    if (text == nullptr)
        return false;
    for (uint32_t i = 0;; ++i) {
        if (m_buffer[i] != text[i])
            return false;
        if (text[i] == 0)
            return true;
    }
}

template <typename Char>
bool CStringBase<Char>::lessThan(const CStringBase& other) const {
    using Unit = std::conditional_t<std::is_same_v<Char, char>, signed char, char16_t>;
    // Only the common prefix is compared. For "ab" and "abc" all those characters match, and the
    // smaller used value makes "ab" the lesser.
    const uint32_t shorter = (m_used < other.m_used ? m_used : other.m_used) - 1;
    for (uint32_t i = 0; i < shorter; ++i) {
        const Unit mine = Unit(m_buffer[i]);
        const Unit theirs = Unit(other.m_buffer[i]);
        if (mine != theirs)
            return mine < theirs;
    }
    return m_used < other.m_used;
}

template <typename Char>
void CStringBase<Char>::reallocate(uint32_t count) {
    // "abc" (used 4) reallocated to 2 keeps used 2 and copies "ab", then turns the 'b' into the
    // terminator, leaving "a". A larger count keeps the whole text.
    if (count == 0)
        count = 1;
    Char* buffer = allocateChars<Char>(count);
    const uint32_t kept = m_used < count ? m_used : count;
    std::memcpy(buffer, m_buffer, sizeof(Char) * size_t(kept));
    adoptBuffer(buffer, count);
    m_used = kept;
    // Cutting the text drops its terminator; put one back so the string stays whole.
    m_buffer[m_used - 1] = 0;
}

template <typename Char>
CStringBase<Char> CStringBase<Char>::subString(uint32_t index, uint32_t count) const {
    const uint32_t length = m_used - 1;
    // "hello" from index 3 with count 10 is clamped to 2, giving "lo".
    if (count == 0 || index >= length)
        return CStringBase();
    if (count > length - index)
        count = length - index;
    CStringBase result(NoBuffer{});
    result.assignText(m_buffer + index, count);
    return result;
}

// Finds the last non-blank from the end, then the first from the start, and shifts the text
// between them down in place. An all-blank text ends with begin equal to end and becomes empty. A
// string with no blanks at either end, including one without a buffer, returns before any write.
template <typename Char>
void CStringBase<Char>::trim() requires std::is_same_v<Char, char> {
    uint32_t end = m_used - 1;
    while (end > 0 && isBlank(m_buffer[end - 1]))
        --end;
    uint32_t begin = 0;
    while (begin < end && isBlank(m_buffer[begin]))
        ++begin;
    if (begin == 0 && end == m_used - 1)
        return;
    std::memmove(m_buffer, m_buffer + begin, end - begin);
    m_buffer[end - begin] = 0;
    m_used = end - begin + 1;
}

// The loop runs through m_used, so searching for 0 answers length().
template <typename Char>
int CStringBase<Char>::findFirst(Char ch) const requires std::is_same_v<Char, char16_t> {
    for (uint32_t i = 0; i < m_used; ++i) {
        if (m_buffer[i] == ch)
            return int(i);
    }
    return -1;
}

// Walks from the terminator down and answers the highest position holding any listed unit; a count
// of 0 never matches.
template <typename Char>
int CStringBase<Char>::findLastOf(const Char* list,
                                  uint32_t count) const requires std::is_same_v<Char, char16_t> {
    if (list == nullptr)
        return -1;
    for (uint32_t i = m_used; i-- > 0;) {
        for (uint32_t k = 0; k < count; ++k) {
            if (m_buffer[i] == list[k])
                return int(i);
        }
    }
    return -1;
}

// Tries each start from 0 to length - count, so in a 5-unit string a 2-byte text is tried at 0 to
// 3. An empty or null text answers -1.
template <typename Char>
int CStringBase<Char>::find(const char* text) const requires std::is_same_v<Char, char16_t> {
    if (text == nullptr || text[0] == 0)
        return -1;
    const uint32_t count = textLength(text);
    const uint32_t length = m_used - 1;
    if (count > length)
        return -1;
    for (uint32_t start = 0; start + count <= length; ++start) {
        uint32_t k = 0;
        while (k < count && int(static_cast<signed char>(text[k])) == int(m_buffer[start + k]))
            ++k;
        if (k == count)
            return int(start);
    }
    return -1;
}

// With length 3 (used 4), a start of 10 or -1 begins at 3, the terminator, while a start of 1
// looks at 1 and 0 only.
template <typename Char>
int CStringBase<Char>::findLast(Char ch, int start) const requires std::is_same_v<Char, char16_t> {
    const int last = int(m_used) - 1;
    const int from = (start < 0 || start > last) ? last : start;
    for (int i = from; i >= 0; --i) {
        if (m_buffer[i] == ch)
            return i;
    }
    return -1;
}

template <typename Char>
const CStringBase<Char>& CStringBase<Char>::emptyString() {
    // The function-local static is initialized once, even when first calls come at the same time.
    static const CStringBase* const empty = new CStringBase();
    return *empty;
}

// Explicitly instantiating both widths gives the definitions that the header's extern template
// declarations rely on. Member templates are not part of this, hence the appendText lines below.
template class CStringBase<char>;
template class CStringBase<char16_t>;
// The inline appends grow through these.
template void CStringBase<char>::appendText(const char* text, uint32_t count);
template void CStringBase<char16_t>::appendText(const char16_t* text, uint32_t count);
