#include "playback/CRecordPlayBack.h"

CRecordPlayBack::CRecordPlayBack(QWidget* parent) : QWidget(parent) {}

CRecordPlayBack::~CRecordPlayBack() = default;

// Everything below acts on the playback window and the playback side's
// devices, which come with the remote playback; without them there is
// nothing to do.
void CRecordPlayBack::relayout() {}
void CRecordPlayBack::setDevice(DeviceRecord*) {}
void CRecordPlayBack::shutdown(DeviceRecord*) {}

int CRecordPlayBack::setLocalConfig(SYSCNF_LOCAL_CONFIG_INFO*)
{
    return 0;
}

void CRecordPlayBack::resetPlayback() {}
void CRecordPlayBack::repaintRenders() {}
void CRecordPlayBack::releaseDevice(const char*) {}
