// Whether the simulated recorder is away as it restarts, and how often it
// went away and came back.
#ifndef RECORDERPHASE_H
#define RECORDERPHASE_H

#include "vexanet_sim.h"

// away is -1 without a recorder.
inline VXSIM_RECORDER_PHASE recorderPhase()
{
    VXSIM_RECORDER_PHASE p{};
    p.away = -1;
    vxsim_recorder_phase(&p);
    return p;
}

#endif // RECORDERPHASE_H
