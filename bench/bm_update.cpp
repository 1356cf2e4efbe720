// Verifying an update package: the BLAKE2b-512 digest of the whole package and the Ed25519
// checks, as the updater does before anything is written. The signature is made here with a
// fresh key in minisign's prehashed format, so the benchmark needs no outside tool.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstring>
#include <span>
#include <string>

#include "host/updater/minisign_public_key.h"
#include "host/updater/package_verifier.h"

namespace {

std::string toBase64(const void* data, std::size_t size) {
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), static_cast<const unsigned char*>(data), size,
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

struct SignedPackage {
  std::string package;
  host::MinisignPublicKey key;
  std::string signature;  // base64 of the signature file, as a manifest carries it
};

SignedPackage signedPackage(std::size_t bytes) {
  if (sodium_init() < 0) std::abort();
  SignedPackage out;
  out.package.resize(bytes);
  randombytes_buf(out.package.data(), out.package.size());
  out.package[0] = 'M';
  out.package[1] = 'Z';
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  randombytes_buf(out.key.keyId.data(), out.key.keyId.size());
  std::memcpy(out.key.key.data(), pk, sizeof pk);

  unsigned char digest[crypto_generichash_BYTES_MAX];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(out.package.data()),
                     out.package.size(), nullptr, 0);
  std::string record = "ED";
  record.append(reinterpret_cast<const char*>(out.key.keyId.data()), out.key.keyId.size());
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, digest, sizeof digest, sk);
  record.append(reinterpret_cast<const char*>(sig), sizeof sig);
  const std::string comment = "timestamp:1\tfile:skidlark-setup.exe\tversion:0.1.2";
  std::string signedComment(reinterpret_cast<const char*>(sig), sizeof sig);
  signedComment += comment;
  unsigned char global[crypto_sign_BYTES];
  crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(signedComment.data()),
                       signedComment.size(), sk);
  const std::string file = "untrusted comment: signature from minisign secret key\n" +
                           toBase64(record.data(), record.size()) + "\ntrusted comment: " + comment + "\n" +
                           toBase64(global, sizeof global) + "\n";
  out.signature = toBase64(file.data(), file.size());
  return out;
}

}  // namespace

// A 30 MB installer, verified whole (target: under 150 ms, about the cost of hashing it once).
static void BM_VerifyPackage(benchmark::State& state) {
  const auto p = signedPackage(static_cast<std::size_t>(state.range(0)) << 20);
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(p.package.data()), p.package.size());
  for (auto _ : state) {
    const std::string error = host::verifyPackage(bytes, p.key, p.signature, "0.1.2");
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(p.package.size()));
}
BENCHMARK(BM_VerifyPackage)->Arg(30)->Unit(benchmark::kMillisecond);
