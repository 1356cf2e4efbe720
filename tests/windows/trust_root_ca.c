/* Adds a certificate authority (a PEM file) to the machine's trusted root store, as an
 * administrator would, so that the system's TLS (Schannel) accepts servers it signed. The update
 * run under Wine uses it to trust the test server's authority in its own Wine prefix only.
 * Usage: trust_root_ca.exe ca.pem */
#include <windows.h>  // first: the certificate header builds on its types

#include <wincrypt.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: trust_root_ca ca.pem\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) {
    fprintf(stderr, "trust_root_ca: cannot read %s\n", argv[1]);
    return 1;
  }
  static char pem[64 * 1024];
  const size_t length = fread(pem, 1, sizeof pem - 1, in);
  fclose(in);
  pem[length] = '\0';

  DWORD size = 0;
  if (!CryptStringToBinaryA(pem, 0, CRYPT_STRING_BASE64HEADER, NULL, &size, NULL, NULL)) {
    fprintf(stderr, "trust_root_ca: %s holds no PEM certificate\n", argv[1]);
    return 1;
  }
  BYTE* der = malloc(size);
  if (!der || !CryptStringToBinaryA(pem, 0, CRYPT_STRING_BASE64HEADER, der, &size, NULL, NULL)) {
    fprintf(stderr, "trust_root_ca: cannot decode %s\n", argv[1]);
    free(der);
    return 1;
  }
  HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (!root) {
    fprintf(stderr, "trust_root_ca: cannot open the root store (error %lu)\n", GetLastError());
    free(der);
    return 1;
  }
  const BOOL added =
      CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der, size, CERT_STORE_ADD_REPLACE_EXISTING, NULL);
  const DWORD error = GetLastError();
  CertCloseStore(root, 0);
  free(der);
  if (!added) {
    fprintf(stderr, "trust_root_ca: the root store refused the certificate (error %lu)\n", error);
    return 1;
  }
  return 0;
}
