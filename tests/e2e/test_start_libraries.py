#!/usr/bin/env python3
"""What the app loads when it starts. The capture library and the image codecs bring some two
hundred shared objects (media frameworks, codecs, geodata readers) and made every start several
times slower; they belong to the camera-capture module, which is loaded only when a webcam or a
video file is asked for."""

import os
import re
import subprocess
import sys
import unittest

APP = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_STORYGLASS_EXE", "")
MODULE = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_CAPTURE_MODULE", "")

# Loaded only through the module: the capture library and what it alone pulls in.
CAPTURE_ONLY = re.compile(r"^lib(opencv_videoio|opencv_imgcodecs|opencv_highgui|avcodec|avformat|gst[a-z]*-1\.0|gdal)\b")
# Opened at the first request, with the network and TLS libraries under it.
FIRST_REQUEST_ONLY = re.compile(r"^lib(curl|ssl|crypto|ldap|gssapi_krb5|ssh2|rtmp)\b")


def needed(binary):
    """The binary's own DT_NEEDED entries."""
    out = subprocess.run(["readelf", "-d", binary], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def closure(binary):
    """Every shared object the loader maps for the binary, by file name."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    names = []
    for line in out.splitlines():
        name = line.strip().split(" ")[0]
        if name:
            names.append(os.path.basename(name))
    return names


class StartLibraries(unittest.TestCase):
    def test_the_app_loads_no_capture_library_at_start(self):
        self.assertTrue(os.path.isfile(APP), APP)
        direct = needed(APP)
        self.assertTrue(any(name.startswith("libopencv_core") for name in direct),
                        "the recogniser's small modules stay linked: %s" % direct)
        wrong = [name for name in closure(APP) if CAPTURE_ONLY.match(name) or FIRST_REQUEST_ONLY.match(name)]
        self.assertEqual(wrong, [], "loaded at every start")

    def test_the_module_beside_the_app_carries_the_capture_library(self):
        self.assertEqual(os.path.dirname(os.path.abspath(MODULE)), os.path.dirname(os.path.abspath(APP)),
                         "the app looks for its module beside itself")
        self.assertTrue(any(name.startswith("libopencv_videoio") for name in needed(MODULE)), needed(MODULE))


if __name__ == "__main__":
    unittest.main()
