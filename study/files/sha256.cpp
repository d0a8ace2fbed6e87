/*
 * Computes SHA-256 through libcrypto's EVP interface, in one call for bytes held whole, or in
 * steps through a context that a Sha256 object owns. Each digest byte becomes two lower-case hex
 * digits, and any libcrypto failure throws std::runtime_error.
 */
#include "sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace yabane::study {

namespace {

[[noreturn]] void failed() { throw std::runtime_error("SHA-256 failed in libcrypto"); }

std::string hexOf(const unsigned char* digest, unsigned int length) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: the byte 0x3f gives "3f".
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

}  // namespace

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) failed();
  return hexOf(digest, length);
}

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  // A context made but not initialised is freed here, since a throwing constructor leaves the
  // destructor unrun. EVP_MD_CTX_free accepts a null context.
  if (context_ == nullptr || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_), EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_));
    failed();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void Sha256::add(std::string_view bytes) {
  if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size()) != 1) failed();
}

std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), digest, &length) != 1) failed();
  return hexOf(digest, length);
}

std::string sha256Hex(std::string_view bytes) {
  return sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace yabane::study
