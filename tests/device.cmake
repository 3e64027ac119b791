coravel_add_test(tst_deviceregistry SOURCES tst_deviceregistry.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_commandsenders SOURCES tst_commandsenders.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_audioplayer SOURCES tst_audioplayer.cpp LIBS coravel_core LABELS device)
coravel_add_test(tst_devicemanager SOURCES tst_devicemanager.cpp LIBS coravel_core LABELS device)
