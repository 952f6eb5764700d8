/*
 * Runs the application and hands its return value to LeaveProcess.
 */
#include "app/Application.h"
#include "app/LeaveProcess.h"

int main(int argc, char** argv) {
    LeaveProcess(Application().Run(argc, argv));
}
