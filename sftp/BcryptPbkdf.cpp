#include "sftp/BcryptPbkdf.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <openssl/bn.h>

#include <array>
#include <cstring>

namespace vx {

namespace {

constexpr int kStateWords = 18 + 4 * 256;

// Blowfish starts from the hexadecimal digits of pi's fraction. They are
// computed (by Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239), in
// fixed point with guard bits) rather than kept as a table of a thousand
// numbers nobody could check by eye.
std::array<quint32, kStateWords> piFraction() {
  constexpr int kGuard = 64;
  constexpr int kBits = kStateWords * 32 + kGuard;
  std::array<quint32, kStateWords> words{};
  BIGNUM *unit = BN_new();
  BN_one(unit);
  BN_lshift(unit, unit, kBits);
  auto atanOfInverse = [&](BN_ULONG x) {
    BIGNUM *sum = BN_new(), *term = BN_dup(unit), *part = BN_new();
    BN_zero(sum);
    BN_div_word(term, x);
    for (BN_ULONG k = 0; !BN_is_zero(term); ++k) {
      BN_copy(part, term);
      BN_div_word(part, 2 * k + 1);
      if (k % 2 == 0)
        BN_add(sum, sum, part);
      else
        BN_sub(sum, sum, part);
      BN_div_word(term, x * x);
    }
    BN_free(term);
    BN_free(part);
    return sum;
  };
  BIGNUM *pi = atanOfInverse(5), *small = atanOfInverse(239);
  BN_mul_word(pi, 16);
  BN_mul_word(small, 4);
  BN_sub(pi, pi, small);
  BN_mul_word(unit, 3);
  BN_sub(pi, pi, unit);  // the fraction alone
  BN_rshift(pi, pi, kGuard);
  std::array<unsigned char, kStateWords * 4> bytes{};
  BN_bn2binpad(pi, bytes.data(), static_cast<int>(bytes.size()));
  for (int i = 0; i < kStateWords; ++i) words[i] = qFromBigEndian<quint32>(bytes.data() + 4 * i);
  BN_free(pi);
  BN_free(small);
  BN_free(unit);
  return words;
}

struct Blowfish {
  quint32 p[18];
  quint32 s[4][256];

  Blowfish() { std::memcpy(this, BlowfishInitialState(), sizeof *this); }

  quint32 f(quint32 x) const { return ((s[0][x >> 24] + s[1][(x >> 16) & 0xff]) ^ s[2][(x >> 8) & 0xff]) + s[3][x & 0xff]; }

  void encipher(quint32 &left, quint32 &right) const {
    quint32 l = left ^ p[0], r = right;
    for (int i = 1; i <= 16; i += 2) {
      r ^= f(l) ^ p[i];
      l ^= f(r) ^ p[i + 1];
    }
    left = r ^ p[17];
    right = l;
  }

  // Four bytes of `data` as a big-endian word, from `at`, going round.
  static quint32 word(const uchar *data, int size, int &at) {
    quint32 w = 0;
    for (int i = 0; i < 4; ++i) {
      if (at >= size) at = 0;
      w = (w << 8) | data[at++];
    }
    return w;
  }

  // The "expensive key schedule": the key into the P-array, then every
  // word of the state replaced by encryptions, mixed with `salt` when given.
  void expand(const uchar *salt, int saltSize, const uchar *key, int keySize) {
    int at = 0;
    for (quint32 &w : p) w ^= word(key, keySize, at);
    at = 0;
    quint32 left = 0, right = 0;
    auto next = [&](quint32 &a, quint32 &b) {
      if (salt) {
        left ^= word(salt, saltSize, at);
        right ^= word(salt, saltSize, at);
      }
      encipher(left, right);
      a = left;
      b = right;
    };
    for (int i = 0; i < 18; i += 2) next(p[i], p[i + 1]);
    for (auto &box : s)
      for (int i = 0; i < 256; i += 2) next(box[i], box[i + 1]);
  }
};

QByteArray sha512(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha512); }

// One round of bcrypt over the hashed passphrase and salt: 32 bytes.
QByteArray bcryptHash(const QByteArray &pass, const QByteArray &salt) {
  const auto *pp = reinterpret_cast<const uchar *>(pass.constData());
  const auto *sp = reinterpret_cast<const uchar *>(salt.constData());
  Blowfish state;
  state.expand(sp, 64, pp, 64);
  for (int i = 0; i < 64; ++i) {
    state.expand(nullptr, 0, sp, 64);
    state.expand(nullptr, 0, pp, 64);
  }
  static const char magic[] = "OxychromaticBlowfishSwatDynamite";
  quint32 data[8];
  int at = 0;
  for (quint32 &w : data) w = Blowfish::word(reinterpret_cast<const uchar *>(magic), 32, at);
  for (int round = 0; round < 64; ++round)
    for (int i = 0; i < 8; i += 2) state.encipher(data[i], data[i + 1]);
  QByteArray out(32, '\0');
  for (int i = 0; i < 8; ++i) qToLittleEndian(data[i], out.data() + 4 * i);
  return out;
}

}  // namespace

const quint32 *BlowfishInitialState() {
  static const std::array<quint32, kStateWords> state = piFraction();
  return state.data();
}

QByteArray BcryptPbkdf(const QByteArray &passphrase, const QByteArray &salt, quint32 rounds, int length) {
  if (length <= 0 || length > 1024 || rounds == 0) return {};
  // Each output block of 32 bytes is spread over the key with a stride, so
  // every part of the key costs all the rounds.
  const int stride = (length + 31) / 32;
  int amount = (length + stride - 1) / stride;
  const QByteArray pass = sha512(passphrase);
  QByteArray key(length, '\0');
  int left = length;
  for (quint32 count = 1; left > 0; ++count) {
    char counter[4];
    qToBigEndian(count, counter);
    QByteArray block = bcryptHash(pass, sha512(salt + QByteArray(counter, 4)));
    QByteArray out = block;
    for (quint32 r = 1; r < rounds; ++r) {
      block = bcryptHash(pass, sha512(block));
      for (int i = 0; i < 32; ++i) out[i] = static_cast<char>(out[i] ^ block[i]);
    }
    amount = qMin(amount, left);
    int i = 0;
    for (; i < amount; ++i) {
      const int dest = i * stride + static_cast<int>(count - 1);
      if (dest >= length) break;
      key[dest] = out[i];
    }
    left -= i;
  }
  return key;
}

}  // namespace vx
