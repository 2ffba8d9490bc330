# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for every target of our own code (libraries, programs, tests, bench, tools and the
# files AUTOMOC and AUTORCC generate for them). Qt, GoogleTest and yaml-cpp come in through
# imported targets, so their headers are system includes and stay quiet.
# TUNEWRIGHT_WERROR turns the warnings into errors; CI switches it on (.ci/run), a user's build
# leaves it off so a newer compiler's new warnings never stop it.
option(TUNEWRIGHT_WERROR "Treat warnings in Tunewright's own code as errors" OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic)
    if(TUNEWRIGHT_WERROR)
        add_compile_options(-Werror)
    endif()
endif()
