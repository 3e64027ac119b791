// The simulated recorder's phase as its hook tells it: whether it is away
// as it restarts, and how often it went away and came back.
#ifndef SIMRECORDERPHASE_H
#define SIMRECORDERPHASE_H

#include "vexanet_sim.h"

// away is -1 without a recorder.
inline VXSIM_RECORDER_PHASE simRecorderPhase()
{
    VXSIM_RECORDER_PHASE p{};
    p.away = -1;
    vxsim_recorder_phase(&p);
    return p;
}

#endif // SIMRECORDERPHASE_H
