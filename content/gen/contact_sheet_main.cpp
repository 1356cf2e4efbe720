// Renders the contact sheet of the built-in content to a PNG file.
//
//   skidlark_contact_sheet CONTENT_DIR OUT.png
#include <cstdio>
#include <exception>

#include "content/gen/contact_sheet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR OUT.png\n", argv[0]);
    return 2;
  }
  try {
    content::writeFile(argv[2], content::encodePng(content::renderContactSheet(argv[1])));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact sheet failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
