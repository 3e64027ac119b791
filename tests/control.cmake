# The control: life cycle, event hub, login screens, tool bar and dialogs.
coravel_add_test(tst_messagebox SOURCES tst_messagebox.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_toolpage SOURCES tst_toolpage.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_loginform SOURCES tst_loginform.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_controllifecycle SOURCES tst_controllifecycle.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_controlhub SOURCES tst_controlhub.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_replyparsers SOURCES tst_replyparsers.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_controlpages SOURCES tst_controlpages.cpp LIBS coravel_core LABELS control)
coravel_add_test(tst_localsettings SOURCES tst_localsettings.cpp LIBS coravel_core LABELS control)
# Against the simulated recorder inside vexanet.
coravel_add_test(tst_controlsim SOURCES tst_controlsim.cpp LIBS coravel_core vexanet LABELS control)
coravel_add_test(tst_accountlist SOURCES tst_accountlist.cpp LIBS coravel_core LABELS control)
