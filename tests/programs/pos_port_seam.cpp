// The port-name seam of the transport, for the C program linked with the
// relocatable object.
#include <string>

#include "link/serial_l.h"
#include "pos_printer.h"

void pos_point_numbered_ports(const char* folder) {
    const std::string base = folder;
    vSerial_Set_Port_Formats((base + "ttyS%d").c_str(), (base + "usblp%d").c_str());
}
