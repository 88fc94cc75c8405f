#pragma once
#include "tools/soundgen/Signal.h"

/// The sound effects, one recipe each. Every recipe is deterministic (fixed seeds) and returns
/// a finished, peak-normalised signal.
namespace soundgen::effects {

Signal Swing();          ///< whoosh of a swing that misses
Signal Lose();           ///< sad descending trombone "wah wah wah waaah"
Signal Win();            ///< bright brass fanfare with a sparkle
Signal Attack();         ///< punchy hit
Signal Water();          ///< splash with droplets
Signal Btn();            ///< soft UI pop
Signal BeingAttacked();  ///< low thud with an "oof"
Signal Warning();        ///< rising and falling alarm, about 2 s
Signal ClockSound();     ///< a clock tick
Signal GameOver();       ///< finger chooser winner: marimba run and chord
Signal GameOver2();      ///< coin result: bell "ding-ding" over a chord
Signal CoinFlip();       ///< thumb flick and a spinning coin's ring
Signal GameOver1();      ///< spinner result: chip fanfare with a cymbal
/// Ratchet of the spinner: 12 clicks in exactly 1 s, seamless when looped; its pitch is varied.
Signal Spin();

/// DC removal, -3 dBFS peak and short fades so nothing clicks.
void FinishOneShot(Signal& s, double fadeIn = 0.002, double fadeOut = 0.02);

}  // namespace soundgen::effects
