# The device library with its simulated recorder, through the VX_* calls only.
coravel_add_test(tst_vexanet SOURCES tst_vexanet.cpp
    LIBS vexanet Qt5::Core Qt5::Xml PkgConfig::FFMPEG LABELS vexanet tsan)
coravel_add_test(tst_vexanetrequests SOURCES tst_vexanetrequests.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its recordings: record searches and replays.
coravel_add_test(tst_vexanetreplay SOURCES tst_vexanetreplay.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its clock, general settings, reboot schedule and disks.
coravel_add_test(tst_vexanetsettings SOURCES tst_vexanetsettings.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its channels' encoding and what their cameras can encode.
coravel_add_test(tst_vexanetstreams SOURCES tst_vexanetstreams.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its network, GB28181, cloud and system information.
coravel_add_test(tst_vexanetnetwork SOURCES tst_vexanetnetwork.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its LAN cameras and the channels that hold them.
coravel_add_test(tst_vexanetlan SOURCES tst_vexanetlan.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet tsan)
# Its channels' on-screen display, whose title is the channel's name.
coravel_add_test(tst_vexanetosd SOURCES tst_vexanetosd.cpp
    LIBS vexanet Qt5::Core Qt5::Xml LABELS vexanet)
# Its downloads of recordings into MP4 files.
coravel_add_test(tst_vexanetdownload SOURCES tst_vexanetdownload.cpp
    LIBS vexanet Qt5::Core Qt5::Xml PkgConfig::FFMPEG LABELS vexanet tsan)
# The files it writes: free names, fragments that outlive a kill, and the
# write failures that end a recording or a download.
coravel_add_test(tst_vexanetfiles SOURCES tst_vexanetfiles.cpp
    LIBS vexanet Qt5::Core PkgConfig::FFMPEG LABELS vexanet tsan)
# A lost login reconnected, the recorder's restarts, and what runs on a
# login across them.
coravel_add_test(tst_vexanetreconnect SOURCES tst_vexanetreconnect.cpp
    LIBS vexanet Qt5::Core PkgConfig::FFMPEG LABELS vexanet tsan)
# Its file writer on its own: the queue, the disk and the quit's wait, with
# a stand-in saver and a disk held or turned by hand.
coravel_add_test(tst_queuedsaver SOURCES tst_queuedsaver.cpp
    ${CMAKE_SOURCE_DIR}/platform/vexanet/QueuedSaver.cpp ${CMAKE_SOURCE_DIR}/platform/vexanet/LocalDisk.cpp
    ${CMAKE_SOURCE_DIR}/platform/vexanet/WritingFiles.cpp
    LIBS Qt5::Core Threads::Threads LABELS vexanet tsan)
target_include_directories(tst_queuedsaver PRIVATE ${CMAKE_SOURCE_DIR}/platform/vexanet)
# The same writer over real MP4 files: where the quit's cut falls and what
# it names, and the names of a recording's files.
set(WRITER_CUTS_SOURCES QueuedSaver.cpp LocalDisk.cpp WritingFiles.cpp StreamSaver.cpp SaveFile.cpp Alaw.cpp
    LoopEncoder.cpp TestPicture.cpp)
list(TRANSFORM WRITER_CUTS_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/platform/vexanet/)
coravel_add_test(tst_writercuts SOURCES tst_writercuts.cpp ${WRITER_CUTS_SOURCES}
    LIBS Qt5::Core PkgConfig::FFMPEG Threads::Threads LABELS vexanet tsan)
target_include_directories(tst_writercuts PRIVATE ${CMAKE_SOURCE_DIR}/platform/vexanet ${CMAKE_SOURCE_DIR}/platform/common)
