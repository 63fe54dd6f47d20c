# Every external library is found here, once, so that targets only name them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(nlohmann_json REQUIRED)
# The app's command line.
find_package(CLI11 CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# Page recognition and the viewer's QR code: the engine's tracking folder is the only user; the
# capture module alone takes videoio (webcams, video files). Pictures are read by the engine's
# own decoders, so the image codecs (a hundred shared objects) are not linked at all.
find_package(OpenCV REQUIRED COMPONENTS core imgproc features2d calib3d video videoio objdetect)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# Decodes the viewer's QR code where OpenCV's own QR decoder is not built in (Debian's is not).
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The account server: its HTTP front (header-only Asio and Beast) and its PostgreSQL store.
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(ZLIB REQUIRED)
if(SG_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(SG_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
