/*
 * Include once, in the file that defines the program's main. The module's
 * start routine is the process entry: it handles -activex, -embedding,
 * -regserver, -unregserver and -dumpidl FILE [-version V] and then calls the
 * program's main, which this header renames for that purpose.
 */
#ifndef QAXSERVERMAIN_H
#define QAXSERVERMAIN_H

int qAxUserMain(int argc, char* argv[]);
#define main qAxUserMain

#endif // QAXSERVERMAIN_H
