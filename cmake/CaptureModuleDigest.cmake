# Writes the capture module's size and SHA-256, as just built, into a source of the engine's, so
# that the engine refuses a module cut short or put in its place before the loader maps it.
#   cmake -DMODULE=<module file> -DOUTPUT=<source to write> -P CaptureModuleDigest.cmake
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sha256)
file(WRITE "${OUTPUT}" "// Written by cmake/CaptureModuleDigest.cmake when the capture module is built.
#include \"platform/tracking/CaptureModule.h\"

const engine::CaptureModuleDigest& engine::BuiltCaptureModuleDigest()
{
    static const CaptureModuleDigest digest { ${size}u, \"${sha256}\" };
    return digest;
}
")
