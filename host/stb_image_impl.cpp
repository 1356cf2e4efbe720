// The one translation unit that compiles the stb image decoder for the host.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
