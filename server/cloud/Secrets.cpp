/*
 * Draws random secrets and ids from libsodium and hashes secrets for storage, starting the library
 * first wherever it draws or hashes.
 */
#include "server/cloud/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace wd::cloud {

namespace {
void ensureSodium() {
    // The static local runs `sodium_init` once even when threads race here; a result of 1 means
    // already started, so it counts as success.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium failed to start");
}
} // namespace

std::string Secrets::newToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

std::string Secrets::hash(std::string_view secret) {
    ensureSodium();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

bool Secrets::equalHashes(const std::string& a, const std::string& b) {
    // Sizes come first because `sodium_memcmp` reads the same length from both.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Secrets::newId(size_t length) {
    ensureSodium();
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(length, 'A');
    // `sizeof alphabet` is 63 with the closing NUL, so indexes run from 0 to 61, without modulo
    // bias.
    for (auto& ch : id) ch = alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return id;
}

} // namespace wd::cloud
