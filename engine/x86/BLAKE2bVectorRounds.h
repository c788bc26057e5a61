// BLAKE2b compression (RFC 7693, section 3.2) with the working vector as four rows of four words in
// 256-bit registers, so that one G step mixes the four columns, then the four diagonals, at once.
// Internal linkage on purpose: each kernel file compiles its own copy for its own instruction set.
#pragma once

#include "BLAKE2bRounds.h"

#include <cstring>
#include <immintrin.h>
#include <utility>

namespace quorvel::blake2b_rows {
namespace {

using namespace blake2b;

inline __m256i Load(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

inline void Store(void* p, __m256i x)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), x);
}

inline __m256i Broadcast(const uint8_t* block, size_t word)
{
    uint64_t v;
    std::memcpy(&v, block + 8 * word, sizeof v);
    return _mm256_set1_epi64x(static_cast<long long>(v));
}

// Four message words, one per lane, picked at compile time. Broadcast loads and blends leave the
// shuffle port to the rotations and the turns of the rows; the blends are off the rounds' chain.
template <size_t W0, size_t W1, size_t W2, size_t W3> inline __m256i Words(const uint8_t* block)
{
    __m256i x = _mm256_blend_epi32(Broadcast(block, W0), Broadcast(block, W1), 0x0C);
    x = _mm256_blend_epi32(x, Broadcast(block, W2), 0x30);
    return _mm256_blend_epi32(x, Broadcast(block, W3), 0xC0);
}

// Keeps the compiler from regrouping a sum: a + x is ready long before b, so b must come last.
inline void Pin(__m256i& v)
{
    __asm__("" : "+v"(v));
}

// G on four lanes; TRotate says how each instruction set rotates 64-bit lanes.
template <class TRotate> inline void Mix(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m256i x, __m256i y)
{
    a = _mm256_add_epi64(a, x);
    Pin(a);
    a = _mm256_add_epi64(a, b);
    d = TRotate::template Right<32>(_mm256_xor_si256(d, a));
    c = _mm256_add_epi64(c, d);
    b = TRotate::template Right<24>(_mm256_xor_si256(b, c));
    a = _mm256_add_epi64(a, y);
    Pin(a);
    a = _mm256_add_epi64(a, b);
    d = TRotate::template Right<16>(_mm256_xor_si256(d, a));
    c = _mm256_add_epi64(c, d);
    b = TRotate::template Right<63>(_mm256_xor_si256(b, c));
}

// One round. For the diagonals, rows a, c and d turn and b stays: b is the last word G computes, and
// the others are ready early enough that their turns cost the chain nothing. Lane i then mixes
// b = v[4+i] with a = v[(i+3)%4], c = v[8+(i+1)%4] and d = v[12+(i+2)%4], which is the diagonal step
// (i+3)%4, so the message words follow that order.
template <class TRotate, size_t R>
inline void Round(__m256i& a, __m256i& b, __m256i& c, __m256i& d, const uint8_t* block)
{
    constexpr const uint8_t* s = Sigma[R];
    Mix<TRotate>(a, b, c, d, Words<s[0], s[2], s[4], s[6]>(block), Words<s[1], s[3], s[5], s[7]>(block));
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 3));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(0, 3, 2, 1));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
    Mix<TRotate>(a, b, c, d, Words<s[14], s[8], s[10], s[12]>(block),
                 Words<s[15], s[9], s[11], s[13]>(block));
    a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(0, 3, 2, 1));
    c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(2, 1, 0, 3));
    d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
}

template <class TRotate, size_t... R>
inline void Rounds(__m256i& a, __m256i& b, __m256i& c, __m256i& d, const uint8_t* block,
                   std::index_sequence<R...>)
{
    (Round<TRotate, R>(a, b, c, d, block), ...);
}

// The chaining value h0..h3 and h4..h7 load straight from HashState: on x86 its (low, high) word
// pairs are the 64-bit words themselves.
template <class TRotate> void CompressBlocks(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    __m256i low = Load(state);
    __m256i high = Load(state + 8);
    TCounter counter = LoadCounter(state);
    const long long finalFlag = static_cast<long long>(Word64(state, FinalFlagWord));
    const __m256i ivLow = Load(InitialWords);
    const __m256i ivHigh = Load(InitialWords + 4);

    for (; blockCount > 0; --blockCount, blocks += BlockLength) {
        counter.AddBlock();
        __m256i a = low;
        __m256i b = high;
        __m256i c = ivLow;
        __m256i d =
            _mm256_xor_si256(ivHigh, _mm256_set_epi64x(0, finalFlag, static_cast<long long>(counter.High),
                                                       static_cast<long long>(counter.Low)));
        Rounds<TRotate>(a, b, c, d, blocks, std::make_index_sequence<12>{});
        low = _mm256_xor_si256(low, _mm256_xor_si256(a, c));
        high = _mm256_xor_si256(high, _mm256_xor_si256(b, d));
    }

    Store(state, low);
    Store(state + 8, high);
    StoreCounter(state, counter);
}

} // namespace
} // namespace quorvel::blake2b_rows
