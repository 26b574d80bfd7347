/* The gSOAP reference server of the comparison: TousLesCles on 127.0.0.1,
 * one thread, accept and serve in a loop.
 *   serveur_reference PORT       (0: the kernel picks; the port is printed) */
#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>

#include "TqEssaiReference.nsmap"
#include "soapH.h"

int main(int argc, char **argv) {
  struct soap soap;
  struct sockaddr_in adresse;
  socklen_t taille = sizeof adresse;
  int port = argc > 1 ? atoi(argv[1]) : 0;
  soap_init1(&soap, SOAP_IO_KEEPALIVE);
  soap.bind_flags = SO_REUSEADDR;
  if (!soap_valid_socket(soap_bind(&soap, "127.0.0.1", port, 100))) {
    soap_print_fault(&soap, stderr);
    return 1;
  }
  if (getsockname(soap.master, (struct sockaddr *)&adresse, &taille) != 0) return 1;
  printf("listening on 127.0.0.1:%d\n", ntohs(adresse.sin_port));
  fflush(stdout);
  for (;;) {
    if (!soap_valid_socket(soap_accept(&soap))) {
      soap_print_fault(&soap, stderr);
      continue;
    }
    soap_serve(&soap);
    soap_destroy(&soap);
    soap_end(&soap);
  }
}

int ns__TousLesCles(struct soap *soap, int n, struct ArrayOfCardinal *result) {
  int i;
  if (n < 0 || n > 1000000) return soap_sender_fault(soap, "n is not between 0 and 1000000", NULL);
  result->__ptr = (unsigned int *)soap_malloc(soap, (n ? n : 1) * sizeof(unsigned int));
  result->__size = n;
  for (i = 0; i < n; ++i) result->__ptr[i] = (unsigned int)(i + 1);
  return SOAP_OK;
}
