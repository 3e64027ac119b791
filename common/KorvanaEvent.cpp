#include "common/KorvanaEvent.h"

KorvanaEvent::~KorvanaEvent() = default;
