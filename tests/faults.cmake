# The simulated recorder's faults, from its profile, through the whole
# program: dropped logins under playing tiles, broken stream headers and
# frames, malformed, oversized and stray replies. The tiles must be seen on
# the screen, so each runs alone.
coravel_add_test(tst_faultslive SOURCES tst_faultslive.cpp LIBS coravel_core vexanet LABELS liveview)
coravel_add_test(tst_faultsreplies SOURCES tst_faultsreplies.cpp LIBS coravel_core vexanet LABELS control)
set_tests_properties(tst_faultslive tst_faultsreplies PROPERTIES RUN_SERIAL TRUE)
