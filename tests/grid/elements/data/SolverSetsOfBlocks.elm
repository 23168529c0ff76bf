# Elements File
# header
      34               VersionNumber
BEGINGB
       1               Number of Grid Block
       0               Number of PLATEs
       0               Number of PERFs
       0               Number of OPENs
       0               Number of VENTs
       0               Number of FANs
       5               Number of WALLs
       0               Number of HOLEs
       0               Number of SYMMs
       0               Number of CYCLICs
       0               Number of RADSRFs
       4               Number of SOLIDs
       0               Number of PCMs
       0               Number of POROUSs
       0               Number of TRICELLs
       4               Number of HSRCs
       0               Number of FSRs
       0               Number of SBDOUTs
       0               Number of REGIONs
       0               Number of TECs
       1               Number of GRDBLK
       0               Number of BNDELEM
       1               Max. Table Size
#
#-001-------------------------
#
WALL
0
/Enclosure/X min/[]
65535
       1       3       nNorm, iCell
       1      19       jBeg, jEnd
       1      20       kBeg, kEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-002-------------------------
#
SOLID
8
/Interior/Turned
65535
       1       5       iBeg, iEnd
      12      13       jBeg, jEnd
       3       4       kBeg, kEnd
       2               type_SOLID
  2.000000000E+00      lam_SOLID_X
  1.000000000E+00      lam_SOLID_Y
  3.000000000E+00      lam_SOLID_Z
       F               SBL.useTable
       1               SBL.lam.numPoints
  0.000000000E+00      #0: SBL.lam.Temperature
  1.674730000E+02      #0: SBL.lam.Value
       1               SBL.rho.numPoints
  0.000000000E+00      #0: SBL.rho.Temperature
  2.702310000E+03      #0: SBL.rho.Value
       1               SBL.C.numPoints
  0.000000000E+00      #0: SBL.C.Temperature
  8.792650000E+02      #0: SBL.C.Value
  9.000000000E-01      emiss_SOLID
  5.000000000E-02      hRes_SOLID
  0.000000000E+00      thLiq_SOLID
  1.000000000E-04      flowRate_SOLID
       1               SBL.Temperature.numPoints
  0.000000000E+00      #0: SBL.Temperature.Time
  0.000000000E+00      #0: SBL.Temperature.T
      -1               type_RESISTOR
       0               orient_RESISTOR
  0.000000000E+00      rjb_RESISTOR
  0.000000000E+00      rjc_RESISTOR
  0.000000000E+00      rjs_RESISTOR
#
#-003-------------------------
#
HSRC
8
/Interior/Turned
65535
       0       5       iBeg, iEnd
      11      13       jBeg, jEnd
       2       4       kBeg, kEnd
       1               Type_HSRC
  2.000000000E+00      Const_Power
  0.000000000E+00      Const_C
       1               Probe_Type
      -1               Probe_Ind
       1               Probe_Type
      -1               Probe_Ind
       0               HSRC.power.numPoints
  0.000000000E+00      Current
       2               CurrDir
  1.680000000E-08      Resistivity
  3.862000000E-03      Coeff
  2.931500000E+02      Tref
  1.000000000E+02      Tbeg
  1.350000000E+03      Tend
#
#-004-------------------------
#
SOLID
9
/Interior/Plain
65535
       6       9       iBeg, iEnd
       4       5       jBeg, jEnd
      13      14       kBeg, kEnd
       2               type_SOLID
  1.000000000E+00      lam_SOLID_X
  2.000000000E+00      lam_SOLID_Y
  3.000000000E+00      lam_SOLID_Z
       F               SBL.useTable
       1               SBL.lam.numPoints
  0.000000000E+00      #0: SBL.lam.Temperature
  1.674730000E+02      #0: SBL.lam.Value
       1               SBL.rho.numPoints
  0.000000000E+00      #0: SBL.rho.Temperature
  2.702310000E+03      #0: SBL.rho.Value
       1               SBL.C.numPoints
  0.000000000E+00      #0: SBL.C.Temperature
  8.792650000E+02      #0: SBL.C.Value
  9.000000000E-01      emiss_SOLID
  5.000000000E-02      hRes_SOLID
  0.000000000E+00      thLiq_SOLID
  1.000000000E-04      flowRate_SOLID
       1               SBL.Temperature.numPoints
  0.000000000E+00      #0: SBL.Temperature.Time
  0.000000000E+00      #0: SBL.Temperature.T
      -1               type_RESISTOR
       0               orient_RESISTOR
  0.000000000E+00      rjb_RESISTOR
  0.000000000E+00      rjc_RESISTOR
  0.000000000E+00      rjs_RESISTOR
#
#-005-------------------------
#
HSRC
9
/Interior/Plain
65535
       5       9       iBeg, iEnd
       3       5       jBeg, jEnd
      12      14       kBeg, kEnd
       1               Type_HSRC
  4.000000000E+00      Const_Power
  0.000000000E+00      Const_C
       1               Probe_Type
      -1               Probe_Ind
       1               Probe_Type
      -1               Probe_Ind
       0               HSRC.power.numPoints
  0.000000000E+00      Current
       1               CurrDir
  1.680000000E-08      Resistivity
  3.862000000E-03      Coeff
  2.931500000E+02      Tref
  1.000000000E+02      Tbeg
  1.350000000E+03      Tend
#
#-006-------------------------
#
SOLID
10
/Interior/TurnedEven
65535
       3       5       iBeg, iEnd
      12      13       jBeg, jEnd
      13      14       kBeg, kEnd
       2               type_SOLID
  5.000000000E+00      lam_SOLID_X
  5.000000000E+00      lam_SOLID_Y
  7.000000000E+00      lam_SOLID_Z
       F               SBL.useTable
       1               SBL.lam.numPoints
  0.000000000E+00      #0: SBL.lam.Temperature
  1.674730000E+02      #0: SBL.lam.Value
       1               SBL.rho.numPoints
  0.000000000E+00      #0: SBL.rho.Temperature
  2.702310000E+03      #0: SBL.rho.Value
       1               SBL.C.numPoints
  0.000000000E+00      #0: SBL.C.Temperature
  8.792650000E+02      #0: SBL.C.Value
  9.000000000E-01      emiss_SOLID
  5.000000000E-02      hRes_SOLID
  0.000000000E+00      thLiq_SOLID
  1.000000000E-04      flowRate_SOLID
       1               SBL.Temperature.numPoints
  0.000000000E+00      #0: SBL.Temperature.Time
  0.000000000E+00      #0: SBL.Temperature.T
      -1               type_RESISTOR
       0               orient_RESISTOR
  0.000000000E+00      rjb_RESISTOR
  0.000000000E+00      rjc_RESISTOR
  0.000000000E+00      rjs_RESISTOR
#
#-007-------------------------
#
HSRC
10
/Interior/TurnedEven
65535
       2       5       iBeg, iEnd
      11      13       jBeg, jEnd
      12      14       kBeg, kEnd
       1               Type_HSRC
  0.000000000E+00      Const_Power
  0.000000000E+00      Const_C
       1               Probe_Type
      -1               Probe_Ind
       1               Probe_Type
      -1               Probe_Ind
       0               HSRC.power.numPoints
  0.000000000E+00      Current
       2               CurrDir
  1.680000000E-08      Resistivity
  3.862000000E-03      Coeff
  2.931500000E+02      Tref
  1.000000000E+02      Tbeg
  1.350000000E+03      Tend
#
#-008-------------------------
#
WALL
12
/Enclosure/Y min/[]
65535
       2       0       nNorm, jCell
       1      20       kBeg, kEnd
       4      13       iBeg, iEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-009-------------------------
#
WALL
14
/Enclosure/Y max/[]
65535
       2      19       nNorm, jCell
       1      20       kBeg, kEnd
       4      13       iBeg, iEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-010-------------------------
#
WALL
16
/Enclosure/Z min/[]
65535
       3       0       nNorm, kCell
       4      13       iBeg, iEnd
       1      19       jBeg, jEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-011-------------------------
#
WALL
18
/Enclosure/Z max/[]
65535
       3      20       nNorm, kCell
       4      13       iBeg, iEnd
       1      19       jBeg, jEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-012-------------------------
#
SOLID
20
/Interior/Split
65535
      10      13       iBeg, iEnd
       4       5       jBeg, jEnd
       3       6       kBeg, kEnd
       2               type_SOLID
  1.000000000E+00      lam_SOLID_X
  2.000000000E+00      lam_SOLID_Y
  3.000000000E+00      lam_SOLID_Z
       F               SBL.useTable
       1               SBL.lam.numPoints
  0.000000000E+00      #0: SBL.lam.Temperature
  1.674730000E+02      #0: SBL.lam.Value
       1               SBL.rho.numPoints
  0.000000000E+00      #0: SBL.rho.Temperature
  2.702310000E+03      #0: SBL.rho.Value
       1               SBL.C.numPoints
  0.000000000E+00      #0: SBL.C.Temperature
  8.792650000E+02      #0: SBL.C.Value
  9.000000000E-01      emiss_SOLID
  5.000000000E-02      hRes_SOLID
  0.000000000E+00      thLiq_SOLID
  1.000000000E-04      flowRate_SOLID
       1               SBL.Temperature.numPoints
  0.000000000E+00      #0: SBL.Temperature.Time
  0.000000000E+00      #0: SBL.Temperature.T
      -1               type_RESISTOR
       0               orient_RESISTOR
  0.000000000E+00      rjb_RESISTOR
  0.000000000E+00      rjc_RESISTOR
  0.000000000E+00      rjs_RESISTOR
#
#-013-------------------------
#
HSRC
20
/Interior/Split
65535
       9      13       iBeg, iEnd
       3       5       jBeg, jEnd
       2       6       kBeg, kEnd
       1               Type_HSRC
  4.000000000E+00      Const_Power
  0.000000000E+00      Const_C
       1               Probe_Type
      -1               Probe_Ind
       1               Probe_Type
      -1               Probe_Ind
       0               HSRC.power.numPoints
  0.000000000E+00      Current
       1               CurrDir
  1.680000000E-08      Resistivity
  3.862000000E-03      Coeff
  2.931500000E+02      Tref
  1.000000000E+02      Tbeg
  1.350000000E+03      Tend
#
#-001-------------------------
#
GRDBLK
2
       1
      14      20       iBeg, iEnd
       1      19       jBeg, jEnd
       1      20       kBeg, kEnd
ENDGB
BEGINGB
       2               Number of Grid Block
       0               Number of PLATEs
       0               Number of PERFs
       0               Number of OPENs
       0               Number of VENTs
       0               Number of FANs
       5               Number of WALLs
       0               Number of HOLEs
       0               Number of SYMMs
       0               Number of CYCLICs
       0               Number of RADSRFs
       1               Number of SOLIDs
       0               Number of PCMs
       0               Number of POROUSs
       0               Number of TRICELLs
       1               Number of HSRCs
       0               Number of FSRs
       0               Number of SBDOUTs
       0               Number of REGIONs
       0               Number of TECs
       0               Number of GRDBLK
      30               Number of BNDELEM
       1               Max. Table Size
#
#-001-------------------------
#
WALL
1
/Enclosure/X max/[]
65535
       1      21       nNorm, iCell
       1      20       jBeg, jEnd
       1      20       kBeg, kEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-002-------------------------
#

6
/Interior/Zone/
65535
       2      21       iBeg, iEnd
       1      20       jBeg, jEnd
       1      20       kBeg, kEnd
#
#-003-------------------------
#
WALL
11
/Enclosure/Y min/[]
65535
       2       0       nNorm, jCell
       1      20       kBeg, kEnd
       1      21       iBeg, iEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-004-------------------------
#
WALL
13
/Enclosure/Y max/[]
65535
       2      20       nNorm, jCell
       1      20       kBeg, kEnd
       1      21       iBeg, iEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-005-------------------------
#
WALL
15
/Enclosure/Z min/[]
65535
       3       0       nNorm, kCell
       1      21       iBeg, iEnd
       1      20       jBeg, jEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-006-------------------------
#
WALL
17
/Enclosure/Z max/[]
65535
       3      20       nNorm, kCell
       1      21       iBeg, iEnd
       1      20       jBeg, jEnd
       3               type_WALL
  9.000000000E-01      emiss_WALL
       F               radToAmb_WALL
       1               EWP.AmbTemperature.numPoints
  0.000000000E+00      #0: EWP.AmbTemperature.Time
  0.000000000E+00      #0: EWP.AmbTemperature.T
       0               HTC_dep_WALL
       1               EWP.HTCoef.numPoints
  0.000000000E+00      #0: EWP.HTCoef.Temperature
  4.000000000E+00      #0: EWP.HTCoef.Value
#
#-007-------------------------
#
SOLID
19
/Interior/Split
65535
       2      10       iBeg, iEnd
       5       8       jBeg, jEnd
       5       8       kBeg, kEnd
       2               type_SOLID
  1.000000000E+00      lam_SOLID_X
  2.000000000E+00      lam_SOLID_Y
  3.000000000E+00      lam_SOLID_Z
       F               SBL.useTable
       1               SBL.lam.numPoints
  0.000000000E+00      #0: SBL.lam.Temperature
  1.674730000E+02      #0: SBL.lam.Value
       1               SBL.rho.numPoints
  0.000000000E+00      #0: SBL.rho.Temperature
  2.702310000E+03      #0: SBL.rho.Value
       1               SBL.C.numPoints
  0.000000000E+00      #0: SBL.C.Temperature
  8.792650000E+02      #0: SBL.C.Value
  9.000000000E-01      emiss_SOLID
  5.000000000E-02      hRes_SOLID
  0.000000000E+00      thLiq_SOLID
  1.000000000E-04      flowRate_SOLID
       1               SBL.Temperature.numPoints
  0.000000000E+00      #0: SBL.Temperature.Time
  0.000000000E+00      #0: SBL.Temperature.T
      -1               type_RESISTOR
       0               orient_RESISTOR
  0.000000000E+00      rjb_RESISTOR
  0.000000000E+00      rjc_RESISTOR
  0.000000000E+00      rjs_RESISTOR
#
#-008-------------------------
#
HSRC
19
/Interior/Split
65535
       1      10       iBeg, iEnd
       4       8       jBeg, jEnd
       4       8       kBeg, kEnd
       1               Type_HSRC
  4.000000000E+00      Const_Power
  0.000000000E+00      Const_C
       1               Probe_Type
      -1               Probe_Ind
       1               Probe_Type
      -1               Probe_Ind
       0               HSRC.power.numPoints
  0.000000000E+00      Current
       1               CurrDir
  1.680000000E-08      Resistivity
  3.862000000E-03      Coeff
  2.931500000E+02      Tref
  1.000000000E+02      Tbeg
  1.350000000E+03      Tend
ENDGB
       0               Number of PROBEs
       0               Number of ArbProps
