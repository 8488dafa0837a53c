# Where users reach the people who package Renvik. Each is empty unless the
# packager sets it, and what is empty is left out: of the metainfo, the notice
# box, the Debian copyright and changelog, and the package's fields.
#   cmake -DRENVIK_HOMEPAGE=https://renvik.your.domain/
#         -DRENVIK_SCREENSHOT_URL=https://renvik.your.domain/screenshot.png
#         -DRENVIK_CONTACT_ADDRESS=you@your.domain ...
set(RENVIK_HOMEPAGE "" CACHE STRING "Home page named in the metainfo and the package (https, ending in /)")
set(RENVIK_SCREENSHOT_URL "" CACHE STRING "Address of the screenshot the metainfo shows (https)")
set(RENVIK_CONTACT_ADDRESS "" CACHE STRING
    "E-mail address for comments: the notice box, the package's Maintainer and the Debian files")

# Build folders configured before these were options still cache the
# made-up addresses that stood in for them: drop those.
if(RENVIK_HOMEPAGE STREQUAL "https://renvik.example.org/")
  set_property(CACHE RENVIK_HOMEPAGE PROPERTY VALUE "")
endif()
if(RENVIK_CONTACT_ADDRESS STREQUAL "renvik@example.org")
  set_property(CACHE RENVIK_CONTACT_ADDRESS PROPERTY VALUE "")
endif()

# Each goes into a C++ string literal or XML as it stands: accept only what an
# address can hold.
if(NOT RENVIK_HOMEPAGE STREQUAL "" AND
   NOT RENVIK_HOMEPAGE MATCHES "^https://[A-Za-z0-9.-]+(/[A-Za-z0-9._~/-]*)?/$")
  message(FATAL_ERROR "RENVIK_HOMEPAGE must be an https address ending in /: ${RENVIK_HOMEPAGE}")
endif()
if(NOT RENVIK_SCREENSHOT_URL STREQUAL "" AND
   NOT RENVIK_SCREENSHOT_URL MATCHES "^https://[A-Za-z0-9.-]+/[A-Za-z0-9._~/-]+$")
  message(FATAL_ERROR "RENVIK_SCREENSHOT_URL must be an https address of a file: ${RENVIK_SCREENSHOT_URL}")
endif()
if(NOT RENVIK_CONTACT_ADDRESS STREQUAL "" AND
   NOT RENVIK_CONTACT_ADDRESS MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$")
  message(FATAL_ERROR "RENVIK_CONTACT_ADDRESS is not a plain e-mail address: ${RENVIK_CONTACT_ADDRESS}")
endif()

# Who answers for the package: its Maintainer, and the name in the Debian files.
set(RENVIK_MAINTAINER "The Renvik developers")
if(NOT RENVIK_CONTACT_ADDRESS STREQUAL "")
  string(APPEND RENVIK_MAINTAINER " <${RENVIK_CONTACT_ADDRESS}>")
endif()
