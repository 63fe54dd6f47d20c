#pragma once

// The interface between the engine and its camera-capture module, a shared object of its own
// that the engine loads only when a real webcam or a video file is asked for: the capture
// library and the media frameworks under it are a few hundred shared libraries that would
// otherwise be loaded at every start. Plain C, so that nothing but bytes and numbers crosses.

#include <stddef.h>

extern "C" {

// The module is refused when its version differs from the engine's.
#define SG_CAPTURE_API_VERSION 2

// Frames over this many pixels are refused (the cap of the engine's picture decoders): by the
// module as soon as the capture says what size it gives, before a frame is converted, and by the
// engine before it copies one.
#define SG_CAPTURE_MAX_PIXELS (4096 * 4096)

struct SgCaptureFrame
{
    // Straight RGBA, rows from the top, width * 4 bytes each; owned by the capture, valid until
    // its next read or its close.
    const unsigned char* rgba;
    // The size of the buffer at `rgba`: the engine copies only a frame that fits in it.
    size_t bytes;
    int width;
    int height;
};

struct SgCaptureApi
{
    int version;
    // A capture, or null with a message in `error` (at most errorBytes, NUL-terminated).
    void* (*openWebcam)(int index, int width, int height, char* error, size_t errorBytes);
    void* (*openFile)(const char* path, char* error, size_t errorBytes);
    // 1 and a frame, or 0 with a message. With `rewind`, a capture at its end starts over once.
    int (*read)(void* capture, int rewind, SgCaptureFrame* frame, char* error, size_t errorBytes);
    void (*close)(void* capture);
};

// The module's one entry point.
#define SG_CAPTURE_ENTRY "sg_capture_api"
typedef const SgCaptureApi* (*SgCaptureEntry)(void);
}
